// The game or board the program was given to open, after the title, and
// those brought in while it runs.
#pragma once

#include <optional>

#include "app/screens.h"
#include "app/session.h"
#include "ui/brought_in.h"

namespace vorendal {

// Opens the session's start file as "Open Game" and "Open Board" open
// theirs: a game goes to the game screen, a board starts a new game on
// it. A file its reader refuses, or one of no kind the game reads, gets
// "Can't load file." and the main menu; so does no file at all, without
// the message.
Screen openStartFile(Session& session);

// Opens a file brought in (ui/brought_in.h) as "Open Game" and "Open
// Board" open theirs: the game screen, or a new game on the board;
// nothing when its reader refused it after all (the message shown).
std::optional<Screen> openBroughtIn(Session& session, const BroughtInFile& file);

}  // namespace vorendal
