// The process-wide state of the game, in one place: the game in progress,
// the live preferences, the random source and the search behind the hint. The drawing state, the
// board view, the toolkit and the menus keep theirs in their own records;
// resetWorld() puts every one of them back to its start.
#pragma once

#include "files/preferences.h"
#include "model/random.h"
#include "model/rules.h"
#include "solver/solver.h"

namespace vorendal {

extern Game game;
extern Preferences preferences;
extern Random randomSource;

// The search behind the hint key, run a little in each idle pass of the
// game screen: the position it started from, and once it found a way down
// to one tile, that line of moves from the position on the board (kept as
// the player follows it, so that the next hint needs no new search).
struct HintSearch {
    SolverSearch search;
    bool started = false;
    Board board;  // the position searched
    int hexGrid = 0;
    int colourLimit = 0;
    double seconds = 0;      // spent on it so far
    std::vector<Jump> line;  // a solution from `board`, when known
};
extern HintSearch hintSearch;

// How much of the machine the search gets: an idle pass stops at either
// limit, well inside one display frame; a position is given up at either
// total. Not part of the game's state: resetWorld leaves it alone.
struct HintBudget {
    int64_t passNodes = 40'000;
    double passSeconds = 0.006;
    int64_t totalNodes = 30'000'000;
    double totalSeconds = 20;
};
extern HintBudget hintBudget;

// The current time of day as the game keeps it.
float now();

void resetWorld();

}  // namespace vorendal
