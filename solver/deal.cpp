// Solvable deals: colour, search, colour again.
#include "solver/deal.h"

#include <algorithm>
#include <cmath>

#include "model/setup.h"

namespace vorendal {

namespace {

// A colouring seeded a millisecond after the last one at least, so that
// no two colourings of one deal are the same.
void colourAgain(Dealer& d, double timeOfDay) {
    int64_t ms = std::llround(timeOfDay * 1000.0);
    // When the clock has not moved on, the seed still does: after 5000, another call at 5.0 s
    // takes 5001.
    if (ms <= d.lastSeed) ms = d.lastSeed + 1;
    d.lastSeed = ms;
    // Starts from the prepared game each time, so nothing of the last colouring carries over.
    d.deal = d.prepared;
    colourBoard(d.deal, d.random, static_cast<double>(ms) / 1000.0);
    ++d.colourings;
    d.triedNodes = 0;
    SolverOptions options;
    options.nodeLimit = d.budget.tryNodes;
    options.tableBits = d.budget.tableBits;
    options.beamMaxWidth = d.budget.beamMaxWidth;
    if (d.budget.threads > 1) useThreads(options, d.budget.threads);
    startSearch(d.search, d.deal, options);
}

}  // namespace

void startDealing(Dealer& d, const Game& prepared, double timeOfDay, const DealBudget& budget) {
    d.prepared = prepared;
    d.budget = budget;
    // Below every time of day, so the first colouring takes its seed from the clock unchanged,
    // even at midnight (0).
    d.lastSeed = -1;
    d.colourings = 0;
    d.done = false;
    d.gaveUp = false;
    d.line.clear();
    colourAgain(d, timeOfDay);
}

bool stepDealing(Dealer& d, int64_t nodes, double timeOfDay) {
    if (d.done || d.gaveUp) return true;
    const int64_t before = searchNodes(d.search);
    const SearchResult r = stepSearch(d.search, nodes);
    // Adds only what this step visited; the budget is checked between steps, not within one.
    d.triedNodes += searchNodes(d.search) - before;
    if (r == SearchResult::Solvable) {
        d.line = solutionLine(d.search);
        d.done = true;
        return true;
    }
    if (r != SearchResult::Unsolvable && !searchFinished(d.search) && d.triedNodes < d.budget.tryNodes) return false;
    const bool allAlike = d.prepared.state.setup.gameColourCount == 1;
    // With one colour, a proof of failure holds for every colouring; a spent budget proves
    // nothing, so dealing goes on. The count includes the colouring just searched, so the last one
    // allowed still gets its try.
    if ((allAlike && r == SearchResult::Unsolvable) || d.colourings >= d.budget.mostColourings) {
        d.gaveUp = true;
        return true;
    }
    // The new colouring is first searched on the next call.
    colourAgain(d, timeOfDay);
    return false;
}

}  // namespace vorendal
