// Start-up, the title screen and the ends of the program.
#pragma once

#include "app/screens.h"
#include "app/session.h"

namespace vorendal {

constexpr const char* kNoVgaMessage = "Vorendal requires VGA and mouse.";
constexpr const char* kNoPicturesMessage = "Can't find VORENDAL.PIC file.";

struct StartUpResult {
    bool ok;
    const char* fatalMessage;  // when not ok
};

// Everything from the mouse check to "Click to continue." and the wait on
// it. When it fails the display is already back in text mode.
StartUpResult startUp(Session& session);
void showTitleScreen();
// "Click to continue." under the title, a tile on either side of it; the
// caller waits on it.
void showClickToContinue();
// The normal end: the screen cleared and the display back in text mode.
void exitProgram();

}  // namespace vorendal
