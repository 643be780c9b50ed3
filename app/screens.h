// Where the program goes next. Every screen returns one of these to the
// dispatcher, which runs it; no screen calls another.
#pragma once

namespace vorendal {

enum class Screen {
    StartGame,     // a new game on the current board number
    EnterGame,     // the game screen, entered afresh
    ContinueGame,  // the game screen's loop, the game as it stands
    Exit,          // the normal end
    Quit,          // the session is over: leave without questions
};

}  // namespace vorendal
