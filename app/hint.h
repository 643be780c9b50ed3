// The hint: a search that runs while the player thinks, and the key that
// shows one move of a way down to one tile.
#pragma once

#include <string_view>

namespace vorendal {

// One idle pass of the search on the position on the board, started
// afresh whenever that position changed (a move, an undo, a redo, another
// game). Returns true while the search still has work to do; false once
// it decided, gave up at its budget, or the game is over.
bool hintSearchPass();

bool isHintKey(std::string_view key);

// What the search knows now, at once: the marks of a move that keeps the
// board solvable, "No solution from here." or "No hint yet.". Nothing
// once the game is over.
void showHint();

}  // namespace vorendal
