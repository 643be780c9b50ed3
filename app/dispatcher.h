// The dispatcher: runs one screen after another. Each screen returns the
// next one here, so no call chain grows from screen to screen.
#pragma once

#include "app/screens.h"
#include "app/session.h"

namespace vorendal {

// Runs the program from start-up to its end on a fresh session; returns
// the exit status.
int runProgram(Session& session);

// The editor on the session's board. However it is left, the game's menus
// are in force afterwards: on the page, "Exit" goes on to the title and
// the next game.
Screen runEditor(Session& session);

}  // namespace vorendal
