// The depth-first search over jumps, the one that proves: a frame per move
// made with the moves still to try, best first (see generateMoves), and
// short restarts with a shaken order that keep what failed.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/position.h"

namespace vorendal::solver {

struct Search;

struct Frame {
    uint32_t first, end, next;  // this position's moves in `moves`
    uint64_t hash, check;       // the position's key
};

struct DepthFirst {
    std::vector<Move> moves;
    std::vector<Frame> stack;
    int restarts = 0;         // restarts made so far
    int64_t restartAt = 0;    // node count of the next restart, 0 none
    double restartBudget = 0;
    uint64_t noise = 0;       // state of the order's shaking
    int64_t nodes = 0;        // positions it visited
    int64_t until = 0;        // when it hands over to the beam
};

// Sets up the restarts and opens the first frame, on the starting
// position; false when that position fails at once. Searches of other
// `shake` shake their order their own way.
bool startDepthFirst(Search& s, uint64_t shake = 0);

// One position visited, or one taken back; may finish the search.
void depthFirstStep(Search& s);

}  // namespace vorendal::solver
