// The dispatcher: runs one screen after another. Each screen returns the
// next one here, so no call chain grows from screen to screen.
#pragma once

#include "app/session.h"

namespace vorendal {

// Runs the program from start-up to its end on a fresh session; returns
// the exit status.
int runProgram(Session& session);

}  // namespace vorendal
