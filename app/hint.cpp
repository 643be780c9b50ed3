#include "app/hint.h"

#include <algorithm>
#include <chrono>

#include "app/world.h"
#include "display/board_view.h"
#include "ui/dialogs.h"

namespace vorendal {

namespace {

using Clock = std::chrono::steady_clock;

// Nodes between two looks at the clock: well under a millisecond.
constexpr int64_t kChunkNodes = 1000;
constexpr int kHintThreads = 4;

bool searching(const HintSearch& h, const Game& g) {
    return h.started && h.board == g.board && h.hexGrid == g.state.hexGrid &&
           h.colourLimit == g.state.colourLimit;
}

// The board after the first move of the known line, played on a copy.
Board afterFirstMove(const HintSearch& h) {
    Game next;
    next.board = h.board;
    next.state.hexGrid = h.hexGrid;
    next.state.colourLimit = h.colourLimit;
    rebuildTileList(next);
    applyMove(next, h.line.front().from, h.line.front().to);
    return next.board;
}

// Brings the search up to the position on the board. A move along the
// known line keeps the rest of the line; anything else starts over.
void follow(HintSearch& h, const Game& g) {
    if (searching(h, g)) return;
    if (!h.line.empty() && h.hexGrid == g.state.hexGrid && h.colourLimit == g.state.colourLimit) {
        if (afterFirstMove(h) == g.board) {
            h.line.erase(h.line.begin());
            h.board = g.board;
            return;
        }
    }
    h.started = true;
    h.board = g.board;
    h.hexGrid = g.state.hexGrid;
    h.colourLimit = g.state.colourLimit;
    h.seconds = 0;
    h.line.clear();
    SolverOptions options;
    options.nodeLimit = hintBudget.totalNodes;
    // A few cores share the beam while the player thinks; they sleep once
    // the search is done.
    options.threads = coresUpTo(kHintThreads);
    startSearch(h.search, g, options);
}

// Once the search found a way, the line of moves takes over.
void takeLine(HintSearch& h) {
    if (searchResult(h.search) != SearchResult::Solvable || !h.line.empty()) return;
    h.line = solutionLine(h.search);
}

bool lineKnown(const HintSearch& h) { return !h.line.empty(); }

bool workLeft(const HintSearch& h) {
    return !lineKnown(h) && !searchFinished(h.search) && h.seconds < hintBudget.totalSeconds;
}

}  // namespace

bool hintSearchPass() {
    if (game.state.gameOver != 0) return false;
    HintSearch& h = hintSearch;
    const Clock::time_point start = Clock::now();
    follow(h, game);
    int64_t done = 0;
    while (workLeft(h) && done < hintBudget.passNodes) {
        const int64_t chunk = std::min(kChunkNodes, hintBudget.passNodes - done);
        stepSearch(h.search, chunk);
        done += chunk;
        if (std::chrono::duration<double>(Clock::now() - start).count() >= hintBudget.passSeconds)
            break;
    }
    h.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    takeLine(h);
    return workLeft(h);
}

bool isHintKey(std::string_view key) { return key == "T" || key == "t"; }

void showHint() {
    if (game.state.gameOver != 0) return;
    HintSearch& h = hintSearch;
    follow(h, game);
    takeLine(h);
    if (!lineKnown(h)) {
        const bool hopeless = searchResult(h.search) == SearchResult::Unsolvable;
        showMessage(hopeless ? "No solution from here." : "No hint yet.");
        return;
    }
    const Jump move = h.line.front();
    if (boardView.markState != kNoMarks) clearMarks(game);
    boardView.selectedCell = move.from;
    boardView.markState = kSelection;
    drawMark(game, move.from);
    drawMark(game, move.to);
}

}  // namespace vorendal
