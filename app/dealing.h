// Dealing a new game's board: coloured at random by the set-up rules and,
// under solvable deals on a built-in board, dealt again until a search
// has found its way down to one tile (a ready deal, when one was made
// ahead, at once).
#pragma once

#include <optional>

#include "app/screens.h"
#include "app/session.h"

namespace vorendal {

// Colours the prepared game's board. While a solvable deal is searched
// the screen stays alive: after a moment it says "Dealing...", Escape
// goes back to the main menu and a close ends the program (the screen
// they lead to is returned; nothing when the board is dealt).
std::optional<Screen> dealTheBoard(Session& session);

}  // namespace vorendal
