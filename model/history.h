// Move history: the moves made and the moves taken back.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/board.h"

namespace vorendal {

struct MoveRecord {
    int16_t fromCol = 0, overCol = 0, toCol = 0;
    int16_t fromRow = 0, overRow = 0, toRow = 0;
    int16_t fromCode = 0, overCode = 0, toCode = 0;

    Cell from() const { return {fromCol, fromRow}; }
    Cell over() const { return {overCol, overRow}; }
    Cell to() const { return {toCol, toRow}; }
    friend bool operator==(const MoveRecord&, const MoveRecord&) = default;
};

struct RedoRecord {
    int16_t fromCol = 0, toCol = 0, fromRow = 0, toRow = 0;

    Cell from() const { return {fromCol, fromRow}; }
    Cell to() const { return {toCol, toRow}; }
    friend bool operator==(const RedoRecord&, const RedoRecord&) = default;
};

// Slot 0 of each store is never used by play but travels with saved games;
// the moves held stand in slots 1..count. The stores grow as needed: no
// move is ever refused or dropped.
constexpr int kStoreSlots = 201;  // slots a saved game always carries

struct MoveHistory {
    std::vector<MoveRecord> moves = std::vector<MoveRecord>(kStoreSlots);
    std::vector<RedoRecord> redos = std::vector<RedoRecord>(kStoreSlots);
    int historyCount = 0;
    int redoCount = 0;
};

struct Game;

void recordMove(MoveHistory& h, const MoveRecord& m);
void pushRedo(MoveHistory& h, const RedoRecord& r);
void clearRedo(MoveHistory& h);
void clearHistory(MoveHistory& h);

// Takes back the newest move (historyCount > 0): cells, counts, tile list,
// redo store, possible count; a finished game runs again with its clock
// resumed (resumeClock). Returns the move taken back; the
// caller redraws its landing, jumped and moving cells in that order.
MoveRecord undoMove(Game& g, float now);
// Makes the most recently undone move again (redoCount > 0) and returns
// it. One the rules forbid on the board now is not made: the undone moves
// are dropped and the board stays as it is. (A game's own undone moves,
// and those of a file, which the reader checks, are always legal.)
std::optional<MoveRecord> redoMove(Game& g);

}  // namespace vorendal
