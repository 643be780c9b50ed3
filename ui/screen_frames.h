// The frames of the game screen: the board's frame and the status panel
// with its labels, the menu bar's titles and its emblem.
#pragma once

#include "display/board_view.h"
#include "model/rules.h"
#include "ui/menus.h"

namespace vorendal {

// Clears the screen and draws everything of the game screen.
void drawGameScreen(Game& g, BoardView& v);
// Both frames, the labels, the number fields, the level name and the time.
void drawStatusPanel(GameState& s);
// The four titles of a menu set, then the emblem.
void drawMenuTitles(const MenuTable& menus);
void drawEmblem();

}  // namespace vorendal
