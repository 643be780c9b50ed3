/*
 * Carries out play on the game and then paints what changed. A click passes through decideClick,
 * applyClick, drawClick and sayClick in that order, so the drawing and the spoken words see the
 * board after the move. Moves, undo and redo share redrawMove, which repaints three cells and the
 * counts from one MoveRecord. The mark state, selected cell and mark map of BoardView link the
 * clicks with the show-all display: each must take the other's marks away before setting its own.
 */
#include "app/board_moves.h"

#include <optional>

#include "app/session.h"
#include "display/board_view.h"
#include "display/board_words.h"
#include "display/status_panel.h"
#include "model/click.h"
#include "model/clock.h"
#include "platform/platform.h"
#include "ui/input.h"

namespace vorendal {

namespace {

// The game must already hold the new position, since the cells are drawn from it. Undo goes
// through the three cells in the opposite order, landing cell first.
void redrawMove(const Game& game, const MoveRecord& m, bool backwards) {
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

// What a click changed, drawn once the game has changed: the marks of
// the board go (unless the click kept the selection), a tile selected
// gets its marks, a move its three cells and the counts.
void drawClick(const Game& game, BoardView& v, const ClickAction& a, const std::optional<MoveRecord>& move) {
    const bool keepsSelection = a.kind == ClickKind::Ignore || a.kind == ClickKind::Keep;
    // Show-all marks go on any click, even an ignored one. Selection marks stay on Ignore and
    // Keep, and go before a new selection is stored below.
    if (v.markState == kShowAll || (v.markState == kSelection && !keepsSelection)) eraseMarks(game, v);
    if (a.kind == ClickKind::Select) {
        v.selectedCell = a.from;
        v.markState = kSelection;
        markSelection(game, v);
    }
    if (move) redrawMove(game, *move, false);
}

}  // namespace

void performMove(Game& game, Cell from, Cell to) {
    // The move is applied while the argument is worked out, so it is complete before redrawMove
    // starts to paint.
    redrawMove(game, applyMove(game, from, to), false);
    noteMoveTime(game.state.clock, now());
}

void undoOne(Game& game) {
    if (game.history.historyCount <= 0) return;
    redrawMove(game, undoMove(game, now()), true);
}

void redoOne(Game& game) {
    const auto m = redoMove(game);
    if (!m) return;
    redrawMove(game, *m, false);
    noteMoveTime(game.state.clock, now());
}

void undoAll(Game& game) {
    // Steps until the history is empty, the session ends or mouseQuery(0) turns nonzero. The
    // waitRelease after the loop uses up a press that stopped the run, so that it does not go on
    // to count as a click.
    while (!sessionEnding() && mouseQuery(0) == 0 && game.history.historyCount > 0) {
        undoOne(game);
        showStep();
    }
    waitRelease();
}

void redoAll(Game& game) {
    while (!sessionEnding() && mouseQuery(0) == 0 && game.history.redoCount > 0) {
        redoOne(game);
        showStep();
    }
    waitRelease();
}

ClickResult boardClick(Game& game, BoardView& v, int x, int y) {
    return cellClick(game, v, pixelToCell(game.state.position.hexGrid, x, y));
}

namespace {

// Valid right after a selection has been marked. The map then also holds the selected tile itself:
// 4 entries mean 3 landing cells.
int landingCount(const BoardView& v) {
    int n = 0;
    for (const auto& row : v.markMap)
        for (const int16_t m : row) n += m == kSelection;
    return n - 1;  // the selected tile's own mark
}

// What a click did, for a screen reader: the tile selected with how many
// cells it can land on, the tile deselected, or the landing cell of a move
// as the move left it.
void sayClick(const Game& game, const BoardView& v, const ClickAction& a) {
    // Ignore and Keep fall to the default and say nothing.
    switch (a.kind) {
        case ClickKind::Select: {
            const int n = landingCount(v);
            platform::announce(cellHolds(game.board.at(a.from)) + " at " + cellPlace(a.from) + " selected, " +
                               std::to_string(n) + (n == 1 ? " landing cell" : " landing cells"));
            break;
        }
        case ClickKind::Deselect:
            platform::announce(cellHolds(game.board.at(a.from)) + " at " + cellPlace(a.from) + " deselected");
            break;
        case ClickKind::Move:
        case ClickKind::Redo:
            platform::announce("moved to " + cellPlace(a.to) + ", now a " + cellHolds(game.board.at(a.to)));
            break;
        default:
            break;
    }
}

}  // namespace

ClickResult cellClick(Game& game, BoardView& v, Cell cell) {
    // Decided from the marks as they stood before the click, so this must come before drawClick
    // changes them.
    const ClickAction action = decideClick(game, v.markState, v.selectedCell, v.markMap, cell);
    const std::optional<MoveRecord> move = applyClick(game, action, now());
    drawClick(game, v, action, move);
    sayClick(game, v, action);
    // Keep counts as handled too, although it changes no marks.
    return action.kind == ClickKind::Ignore ? ClickResult::Ignored : ClickResult::Handled;
}

void showAllMoves(Game& game, BoardView& v) {
    // A second call takes the marks away again.
    if (v.markState == kShowAll) {
        clearMarks(game, v);
        return;
    }
    if (v.markState == kSelection) {
        // The state is already kNoMarks when markSelection runs here, whereas drawClick calls it
        // with kSelection in force.
        v.markState = kNoMarks;
        markSelection(game, v);
    }
    v.markState = kShowAll;
    GameState& s = game.state;
    // Starts from zero so that a count the idle passes have half done is not added to.
    s.position.possibleCount = 0;
    const int rows = rowCount(s.position.hexGrid);
    for (int r = 1; r <= rows; ++r)
        for (int c = game.board.first(r); c <= game.board.last(r); ++c)
            if (canMove(game, {c, r})) {
                drawMark(game, v, {c, r});
                ++s.position.possibleCount;
            }
    // This full scan also completes a pending count, and setting the flag stops the idle passes
    // from counting again.
    if (!s.position.possibleReady) {
        s.position.possibleReady = true;
        showPossible(s.position);
    }
}

}  // namespace vorendal
