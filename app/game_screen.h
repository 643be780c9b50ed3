// The game screen: its loop, its commands and the end of a game.
#pragma once

#include <optional>

#include "app/screens.h"
#include "app/session.h"
#include "ui/menus.h"

namespace vorendal {

// A new game on the set-up's board with the live preferences, drawn.
Screen startGame(Session& session);
// Enters the game screen afresh: the loop then runs the game.
Screen enterGameScreen(Game& game, BoardView& view);
// Runs the loop with the game as it stands.
Screen runGameLoop(Session& session);

void endOfGameCheck(ButtonTable& buttons, Game& game);
// Carries out a command of the game menus; a screen when it leaves.
std::optional<Screen> runGameCommand(Session& session, GameCommand command);
// "Do you want to save before procede?": 1 yes, 2 cancel, 3 no.
int askToSaveGame(ButtonTable& buttons, Game& game);

}  // namespace vorendal
