/*
 * Turns clicks and commands into moves on the shared game and redraws just the three cells a move
 * touches. A click is read against the mark state in boardView: with no marks it can select a
 * tile; with a selection it moves, reselects or deselects. Moves, undos and redos alike pass their
 * record to redrawMove.
 */
#include "app/play.h"

#include "app/world.h"
#include "display/board_view.h"
#include "display/status_panel.h"
#include "model/clock.h"
#include "ui/mymo.h"

namespace vorendal {

namespace {

// Row and column are bounded before the board is read there: a click at y 50, above the board,
// maps to row -1.
bool playable(const Game& g, Cell c) {
    return c.row >= 1 && c.row <= rowCount(g.state.hexGrid) && c.col >= g.board.first(c.row) &&
           c.col <= g.board.last(c.row) && c.col >= 0 && c.col < kBoardCols &&
           g.board.at(c) != kNoCell;
}

bool isTile(const Game& g, Cell c) { return g.board.at(c) >= 1 && g.board.at(c) <= 7; }

void redrawMove(const MoveRecord& m, bool backwards) {
    if (backwards) {
        drawCell(game, m.to());
        drawCell(game, m.over());
        drawCell(game, m.from());
    } else {
        drawCell(game, m.from());
        drawCell(game, m.over());
        drawCell(game, m.to());
    }
    showCounts(game.state);
}

}  // namespace

void performMove(Cell from, Cell to) {
    redrawMove(applyMove(game, from, to), false);
    noteMoveTime(game.state, now());
}

void undoOne() {
    if (game.history.historyCount <= 0) return;
    redrawMove(undoMove(game, now()), true);
}

void redoOne() {
    if (game.history.redoCount <= 0) return;
    redrawMove(redoMove(game), false);
    noteMoveTime(game.state, now());
}

void undoAll() {
    // A nonzero mouseQuery(0) or the session's end stops the run between two steps, so the game
    // can be left partway back.
    while (!sessionEnding() && mouseQuery(0) == 0 && game.history.historyCount > 0) {
        undoOne();
        showStep();
    }
    waitRelease();
}

void redoAll() {
    while (!sessionEnding() && mouseQuery(0) == 0 && game.history.redoCount > 0) {
        redoOne();
        showStep();
    }
    waitRelease();
}

ClickResult boardClick(int x, int y) {
    BoardView& v = boardView;
    if (v.markState == kShowAll) clearMarks(game);
    const Cell cell = pixelToCell(game.state.hexGrid, x, y);
    if (!playable(game, cell)) return ClickResult::Ignored;
    if (v.markState == kNoMarks) {
        if (!isTile(game, cell)) return ClickResult::Ignored;
        v.selectedCell = cell;
        v.markState = kSelection;
        markSelection(game);
        return ClickResult::Handled;
    }
    if (cell == v.selectedCell) {
        v.markState = kNoMarks;
        markSelection(game);
    } else if (v.markMap[cell.row][cell.col] == kSelection) {
        // The marks come off before the move, while the board still yields the landing cells they
        // were drawn on.
        v.markState = kNoMarks;
        markSelection(game);
        const MoveHistory& h = game.history;
        // With redoCount 3, redos[3] is the one compared. Repeating the undone move keeps the
        // remaining redos; a different move drops them.
        if (h.redoCount > 0 && h.redos[h.redoCount].from() == v.selectedCell &&
            h.redos[h.redoCount].to() == cell) {
            redoOne();
        } else {
            performMove(v.selectedCell, cell);
            clearRedo(game.history);
        }
    } else if (isTile(game, cell)) {
        v.markState = kNoMarks;
        markSelection(game);
        v.selectedCell = cell;
        v.markState = kSelection;
        markSelection(game);
    }
    // A click on an empty cell without a mark changes nothing, yet counts as handled.
    return ClickResult::Handled;
}

void showAllMoves() {
    BoardView& v = boardView;
    if (v.markState == kShowAll) {
        clearMarks(game);
        return;
    }
    if (v.markState == kSelection) {
        v.markState = kNoMarks;
        markSelection(game);
    }
    // Set before the loop, since drawMark chooses between a dot and the bare cell by this state.
    v.markState = kShowAll;
    GameState& s = game.state;
    s.possibleCount = 0;
    const int rows = rowCount(s.hexGrid);
    for (int r = 1; r <= rows; ++r)
        for (int c = game.board.first(r); c <= game.board.last(r); ++c)
            if (canMove(game, {c, r})) {
                drawMark(game, {c, r});
                ++s.possibleCount;
            }
    if (s.possibleReady == 0) {
        s.possibleReady = 1;
        showPossible(s);
    }
}

}  // namespace vorendal
