// A click on a cell of the board: what it means, decided from the game
// and the marks on the board before anything changes or is drawn; then
// what it does to the game. The drawing follows, from the changed game.
#pragma once

#include <cstdint>
#include <optional>

#include "model/history.h"
#include "model/rules.h"

namespace vorendal {

// Which marks are on the board: none, a selected tile with its landing
// cells, or every tile that can move ("Show All Move").
enum MarkState { kNoMarks = 0, kSelection = 1, kShowAll = 2 };

// The mark drawn on each cell, addressed like the board: the MarkState
// it was drawn under, 0 for none. A selection's are its tile and the
// landing cells marked for it (for a hint, only one of them).
using MarkMap = int16_t[kBoardRows][kBoardCols];

enum class ClickKind {
    Ignore,    // no cell of the board, or an empty cell with nothing selected
    Select,    // a tile, instead of the one selected before if any
    Deselect,  // the selected tile
    Move,      // a marked landing cell: the selected tile jumps there
    Redo,      // the same, and it is the move undone last: made again
    Keep,      // an empty cell not marked while a tile is selected: nothing
};

struct ClickAction {
    ClickKind kind = ClickKind::Ignore;
    Cell from{0, 0};  // the tile to select, the one deselected, or the moving tile
    Cell to{0, 0};    // the landing cell of a move or redo
};

// What a click on `cell` means, with `markState`, the tile `selected`
// (while a tile is selected) and the marks drawn. Show All's marks count
// as none: the click takes them away and goes on as with nothing selected.
ClickAction decideClick(const Game& g, int markState, Cell selected, const MarkMap& marks, Cell cell);

// Changes the game as the click decided. A move made by hand drops the
// moves undone; a redo keeps the ones undone before it; both note the
// time of the move. Returns the move made; the other kinds leave the game
// as it is and return nothing.
std::optional<MoveRecord> applyClick(Game& g, const ClickAction& a, float now);

}  // namespace vorendal
