// The frames of the game screen: the board's frame and the status panel
// with its labels, the menu bar's titles and its emblem.
#pragma once

#include "model/rules.h"

namespace vorendal {

// Clears the screen and draws everything of the game screen.
void drawGameScreen(Game& g);
// Both frames, the labels, the number fields, the level name and the time.
void drawStatusPanel(GameState& s);
// The four titles of the menu set in force, then the emblem.
void drawMenuTitles();
void drawEmblem();

}  // namespace vorendal
