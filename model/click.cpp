// A click on the board: decided, then applied.
#include "model/click.h"

#include "model/clock.h"

namespace vorendal {

namespace {

bool isTile(const Game& g, Cell c) { return g.board.at(c) >= 1 && g.board.at(c) <= 7; }

// The move undone last goes from `from` to `to`.
bool undoneLast(const MoveHistory& h, Cell from, Cell to) {
    // The newest undone move sits at index redoCount itself, not redoCount - 1, so a count of 0
    // means there is none to compare.
    return h.redoCount > 0 && h.redos[h.redoCount].from() == from && h.redos[h.redoCount].to() == to;
}

}  // namespace

ClickAction decideClick(const Game& g, int markState, Cell selected, const MarkMap& marks, Cell cell) {
    // This has to come first: the tests below index the board and the marks with the cell's row
    // and column unchecked.
    if (!isCell(g.board, g.state.position.hexGrid, cell)) return {};
    if (markState != kSelection) {
        if (!isTile(g, cell)) return {};
        return {ClickKind::Select, cell};
    }
    // Tested before the marks, because a selection marks its own tile too; the other way round,
    // this click would become a move from the tile onto itself.
    if (cell == selected) return {ClickKind::Deselect, selected};
    if (marks[cell.row][cell.col] == kSelection) {
        const ClickKind kind = undoneLast(g.history, selected, cell) ? ClickKind::Redo : ClickKind::Move;
        return {kind, selected, cell};
    }
    if (isTile(g, cell)) return {ClickKind::Select, cell};
    return {ClickKind::Keep};
}

std::optional<MoveRecord> applyClick(Game& g, const ClickAction& a, float now) {
    MoveRecord m;
    switch (a.kind) {
        case ClickKind::Move:
            m = applyMove(g, a.from, a.to);
            clearRedo(g.history);
            break;
        case ClickKind::Redo:
            // An empty result from redoMove ends the call before noteMoveTime, so the time of the
            // latest move changes only when a move was made.
            if (const auto redone = redoMove(g)) {
                m = *redone;
                break;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
    noteMoveTime(g.state.clock, now);
    return m;
}

}  // namespace vorendal
