// Move history: recording, taking back and making again.
#include "model/history.h"

#include "model/clock.h"
#include "model/rules.h"

namespace vorendal {

namespace {

template <typename T>
void putSlot(std::vector<T>& store, int slot, const T& value) {
    // A slot equal to the size is already out of range, so the store grows to slot + 1: slot 201
    // in a store of 201 makes it 202.
    if (static_cast<int>(store.size()) <= slot) store.resize(slot + 1);
    store[slot] = value;
}

}  // namespace

void recordMove(MoveHistory& h, const MoveRecord& m) {
    // Raised before the write, so the first move goes to slot 1 and the count is also the index of
    // the newest.
    ++h.historyCount;
    putSlot(h.moves, h.historyCount, m);
}

void pushRedo(MoveHistory& h, const RedoRecord& r) {
    ++h.redoCount;
    putSlot(h.redos, h.redoCount, r);
}

// The records stay in their slots; the next pushRedo writes over them from slot 1.
void clearRedo(MoveHistory& h) { h.redoCount = 0; }

void clearHistory(MoveHistory& h) {
    h.historyCount = 0;
    h.redoCount = 0;
    h.moves.resize(kStoreSlots);
    h.redos.resize(kStoreSlots);
}

MoveRecord undoMove(Game& g, float now) {
    MoveHistory& h = g.history;
    GameState& s = g.state;
    if (h.historyCount <= 0 || h.historyCount >= static_cast<int>(h.moves.size())) return {};
    s.file.gameChanged = true;
    if (s.progress.gameOver) {
        s.progress.gameOver = false;
        resumeClock(s.clock, now);
    }
    const MoveRecord m = h.moves[h.historyCount];
    const Cell from = m.from(), over = m.over(), to = m.to();
    pushRedo(h, {m.fromCol, m.toCol, m.fromRow, m.toRow});
    if (m.toCode == kEmpty) {
        --s.position.tileCount;
        removeTile(g.tiles, to);
    }
    addTile(g.tiles, from);
    // Read before the cells are restored: a code from 1 to 7 means the jumped tile survived the
    // move and is still in the tile list, so only the moving tile comes back. Otherwise both do.
    const int overNow = g.board.at(over);
    if (overNow >= 1 && overNow <= 7) {
        ++s.position.tileCount;
    } else {
        s.position.tileCount += 2;
        addTile(g.tiles, over);
    }
    g.board.at(from) = m.fromCode;
    g.board.at(over) = m.overCode;
    g.board.at(to) = m.toCode;
    --h.historyCount;
    resetPossibleCount(g);
    --s.progress.moveCount;
    return m;
}

std::optional<MoveRecord> redoMove(Game& g) {
    MoveHistory& h = g.history;
    if (h.redoCount <= 0 || h.redoCount >= static_cast<int>(h.redos.size())) return std::nullopt;
    const RedoRecord r = h.redos[h.redoCount];
    if (!isLegalMove(g, r.from(), r.to())) {
        clearRedo(h);
        return std::nullopt;
    }
    g.state.file.gameChanged = true;
    // applyMove leaves the redo store alone, so the count drops here; undoing again fills the same
    // slot.
    --h.redoCount;
    return applyMove(g, r.from(), r.to());
}

}  // namespace vorendal
