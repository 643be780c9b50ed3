// The terminal a program of the desktop answers --help and --version in.
#pragma once

namespace platform {

#ifdef _WIN32
// A windowed program of Windows has no console of its own: its output
// goes to the console of the command prompt that started it, if any.
void answerInTerminal();
#else
inline void answerInTerminal() {}
#endif

}  // namespace platform
