// The game or board the program was given to open, after the title.
#pragma once

#include "app/screens.h"
#include "app/session.h"

namespace vorendal {

// Opens the session's start file as "Open Game" and "Open Board" open
// theirs: a game goes to the game screen, a board starts a new game on
// it. A file its reader refuses, or one of no kind the game reads, gets
// "Can't load file." and the main menu; so does no file at all, without
// the message.
Screen openStartFile(Session& session);

}  // namespace vorendal
