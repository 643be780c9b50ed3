// Board editing: the editor's own form of the board and the form the game
// plays, and the commands that change an edited board. Nothing here draws;
// the editor screen redraws after each call.
#pragma once

#include "model/board.h"

namespace vorendal {

// Full shape of a grid kind: rows 1 to 8 + hexGrid; hexagonal row r spans
// columns (r + 2) / 2 to (r + 23) / 2, square rows columns 1 to 12.
int shapeFirst(int hexGrid, int row);
int shapeLast(int hexGrid, int row);
// Cells of the full shape: 104 hexagonal, 96 square.
inline int shapeCellCount(int hexGrid) { return 8 * hexGrid + 96; }

// Editing form: every row spans its full-shape range, each position 0
// (empty) or 7 (tile). 8 and 0 become empty cells, any other code a
// tile; positions outside the shape are left as they are. Returns the
// number of tiles, the new tile count.
int toEditingForm(Board& b, int hexGrid);

// Playing form of an editing-form board: empties become 8, each tile its
// position class (9, 10, 11) and each row's range shrinks to its tiles
// (20 and 0 for a row without tiles).
void toPlayingForm(Board& b, int hexGrid);

// Flips one cell between empty and tile. Nothing happens, and false is
// returned, unless (col, row) is a cell of the board holding 0 or 7.
// The tile count follows; the unsaved-changes flag becomes 1 when a
// tile is left on the board.
bool toggleCell(Board& b, int hexGrid, int col, int row, int& tileCount, bool& changed);

// The " Board" commands. They work on an editing-form board and leave
// positions outside the shape alone.
// Every cell a tile; a full board counts as unchanged (changed false).
void boardFill(Board& b, int hexGrid, int& tileCount, bool& changed);
// Every cell the other way round.
void boardInvert(Board& b, int hexGrid, int& tileCount);
// Mirror images and rotations by one cell; the tile count stays.
void boardFlipHorizontal(Board& b, int hexGrid);
void boardFlipVertical(Board& b, int hexGrid);
void boardMoveLeft(Board& b, int hexGrid);
void boardMoveRight(Board& b, int hexGrid);
// On the hexagonal grid a tile goes to (c, r - 1) up and (c, r + 1) down,
// the cells that would leave the shape going round to the other side.
void boardMoveUp(Board& b, int hexGrid);
void boardMoveDown(Board& b, int hexGrid);

// Item 1 to 10 of the " Board" menu (3 and 6 are separators). On an empty
// board only "Fill" and "Invert" act. A command that acts sets the
// unsaved-changes flag, "Fill" clears it again. True when the board may
// have changed and wants redrawing.
bool runBoardCommand(Board& b, int hexGrid, int item, int& tileCount, bool& changed);

}  // namespace vorendal
