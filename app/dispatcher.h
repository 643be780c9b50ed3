// The dispatcher: runs one screen after another. Each screen returns the
// next one here, so no call chain grows from screen to screen.
#pragma once

namespace vorendal {

// Runs the program from start-up to its end; returns the exit status.
int runProgram();

}  // namespace vorendal
