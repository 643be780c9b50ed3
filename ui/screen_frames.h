// The frames of the game screen: the board's frame and the status panel
// with its labels, the menu bar's titles and its emblem.
#pragma once

#include "display/board_view.h"
#include "model/rules.h"
#include "ui/menus.h"

namespace vorendal {

// Clears the screen and draws everything of the game screen, its bar
// with the menus in force.
void drawGameScreen(const MenuSet& menus, Game& g, BoardView& v);
// Both frames, the labels, the number fields, the level name and the time.
void drawStatusPanel(GameState& s);
// The four titles of the menus in force, then the emblem.
void drawMenuTitles(const MenuSet& menus);
void drawEmblem();

}  // namespace vorendal
