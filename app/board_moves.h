// Playing on the game screen: clicks on the board, moves, undo and redo,
// each drawn as it happens.
#pragma once

#include "display/board_view.h"
#include "model/rules.h"

namespace vorendal {

enum class ClickResult {
    Ignored,  // outside the board, a non-cell, or an empty cell with nothing selected
    Handled,  // selected, deselected, moved or switched: the end-of-game check follows
};

// A click released at (x, y) off the menu bar: decided (decideClick),
// applied to the game (applyClick), then drawn.
ClickResult boardClick(Game& game, BoardView& v, int x, int y);
// The same for a click known by its cell.
ClickResult cellClick(Game& game, BoardView& v, Cell cell);
void performMove(Game& game, Cell from, Cell to);
void undoOne(Game& game);
void redoOne(Game& game);
void undoAll(Game& game);
void redoAll(Game& game);
void showAllMoves(Game& game, BoardView& v);

}  // namespace vorendal
