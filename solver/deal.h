// Solvable deals: a new game's board coloured at random as the set-up
// rules colour it, searched, and coloured again until a search finds its
// way down to one tile. Only the colours are dealt again; the board, the
// scheme, the level and the colour shift stay as the game was prepared.
#pragma once

#include <cstdint>
#include <vector>

#include "model/random.h"
#include "model/rules.h"
#include "solver/solver.h"

namespace vorendal {

// How hard each colouring is tried before the next one is dealt.
struct DealBudget {
    // Positions the search of one colouring visits at most: enough for the
    // large boards' wide beams, short enough that a slow colouring is left.
    int64_t tryNodes = 400'000;
    int threads = 1;    // the search's threads (see SolverOptions::threads)
    int tableBits = 18;   // the table of failed positions: 2^tableBits keys
    int beamMaxWidth = 2048;
    // Colourings dealt before dealing gives up and keeps the last one as
    // the set-up rules made it.
    int mostColourings = 2000;
};

struct Dealer {
    Game prepared;      // the game as prepared, before any colouring
    Game deal;          // the colouring being searched, then the one kept
    Random random;
    SolverSearch search;
    DealBudget budget;
    int64_t lastSeed = -1;  // milliseconds since midnight of the last colouring
    int colourings = 0;     // colourings dealt so far
    int64_t triedNodes = 0; // positions visited on the colouring in hand
    bool done = false;
    bool gaveUp = false;     // no colouring found solvable: d.deal is the last one
    std::vector<Jump> line;  // once done: the way down from the deal
};

// Starts dealing on `prepared` (a built-in board's template loaded, its
// set-up filled: see prepareNewGame), the first colouring seeded from
// `timeOfDay`.
void startDealing(Dealer& d, const Game& prepared, double timeOfDay, const DealBudget& budget = {});

// Visits up to `nodes` more positions; a colouring whose search has failed
// or spent its try is replaced by one seeded from `timeOfDay` (each seed
// later than the last by a millisecond at least). True once a colouring is
// known solvable (d.done: d.deal holds it and d.line its way down), or
// once dealing gave up (d.gaveUp): after the most colourings, or at once
// where every colouring is the same board ("Single") and it is lost.
bool stepDealing(Dealer& d, int64_t nodes, double timeOfDay);

}  // namespace vorendal
