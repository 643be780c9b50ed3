// Where the program goes next. Every screen returns one of these to the
// dispatcher, which runs it; no screen calls another.
#pragma once

namespace vorendal {

enum class Screen {
    MainMenu,      // the main menu, drawn afresh
    StartGame,     // a new game on the current board number
    EnterGame,     // the game screen, entered afresh
    ContinueGame,  // the game screen's loop, the game as it stands
    Editor,        // the board editor with the board on the screen
    Exit,          // the normal end
    Quit,          // the session is over: leave without questions
};

}  // namespace vorendal
