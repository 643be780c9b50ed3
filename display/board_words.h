// The board in words, for a screen reader: a cell by its row and column
// (the board's own, as the saved games and vorendal-solve count them)
// and what it holds, with the marks drawn on it.
#pragma once

#include <string>

#include "display/board_view.h"
#include "model/rules.h"

namespace vorendal {

// "red" to "grey" for the tile codes 1 to 7; "" for any other.
std::string colourName(int code);
// "row 4, column 6".
std::string cellPlace(Cell c);
// "red tile" or "empty cell".
std::string cellHolds(int code);
// "row 4, column 6, red tile", and the mark on the cell: ", selected",
// ", landing cell" or ", can move".
std::string cellWords(const Game& g, const BoardView& v, Cell c);

}  // namespace vorendal
