// Games set up and played as the game itself would, for the tests and the
// fuzz seeds alike (no test framework needed).
#pragma once

#include "model/history.h"
#include "model/random.h"
#include "model/rules.h"
#include "model/setup.h"

namespace vorendal::testing {

// A built-in board set up for a new game, not coloured yet.
inline Game preparedGame(int boardNumber, int colourCount, int level) {
    Game g;
    Random rng;
    setBuiltInBoard(g.state.setup, boardNumber);
    prepareNewGame(g, colourCount, level, rng);
    return g;
}

// A built-in board coloured for a new game.
inline Game newGame(int boardNumber, int colourCount, int level, double timeOfDay) {
    Game g = preparedGame(boardNumber, colourCount, level);
    Random rng;
    colourBoard(g, rng, timeOfDay);
    return g;
}

// Up to n moves, the first legal jump each time, then up to `undone` of
// them taken back. Returns the moves made.
inline int playFirstJumps(Game& g, int n, int undone = 0) {
    int made = 0;
    for (; made < n; ++made) {
        const auto jump = firstLegalJump(g);
        if (!jump) break;
        clearRedo(g.history);
        applyMove(g, jump->from, jump->to);
    }
    for (int i = 0; i < undone && g.history.historyCount > 0; ++i) undoMove(g, 0);
    return made;
}

// Board 1 in the default scheme (6 colours, level 3) with moves made and
// some taken back.
inline Game gameWithHistory(int moves, int undone) {
    Game g = newGame(1, 6, 3, 1000.0);
    playFirstJumps(g, moves, undone);
    return g;
}

}  // namespace vorendal::testing
