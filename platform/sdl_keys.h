// SDL's key and text events as the keys the game reads: one character,
// or character 0 followed by a PC scan code for the extended keys.
#pragma once

#include <SDL_keyboard.h>

#include <string>
#include <vector>

namespace platform {

// What the earlier key events leave for the text event that follows.
struct KeyTranslation {
    Uint16 lastMod = KMOD_NONE;    // modifiers of the last key pressed
    SDL_Keycode swallowText = 0;   // Ctrl+letter already given as a key
};

struct KeyPress {
    std::string key;          // the key the game gets; empty: none
    bool fullScreen = false;  // switch between the window and the full screen
};

// A key pressed (repeat: held down, repeated by the system).
KeyPress translateKeyDown(KeyTranslation& t, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod,
                          bool repeat);

// Text typed (UTF-8): printable ASCII, and Latin-1 letters that code page
// 437 has, one key each.
std::vector<std::string> translateText(KeyTranslation& t, const char* text);

}  // namespace platform
