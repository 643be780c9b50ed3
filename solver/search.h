// The whole state of a search, behind the opaque SolverSearch of
// solver/solver.h: the position, the table of failed positions, the
// depth-first search and the beam, which take turns, and the verdict.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "solver/beam.h"
#include "solver/depth_first.h"
#include "solver/failed_table.h"
#include "solver/position.h"
#include "solver/solver.h"

namespace vorendal {
struct Workers;
}

namespace vorendal::solver {

struct Search;

// A depth-first search of SolverOptions::dfsThreads: a search of its own
// on the same position, with no beam, stepped on its own thread until it
// is decided, gives up or is told to stop.
struct SideSearch {
    std::unique_ptr<Search> search;
    std::thread thread;
    std::atomic<bool> stop{false}, done{false};
    std::atomic<int64_t> nodes{0};
    ~SideSearch();
};

struct Search {
    SolverOptions options;
    Position pos;
    FailedTable failed;
    // The depth-first threads' table, shared by them alone: the beam's
    // hopeless positions, many and cheap to find again, stay out of it.
    FailedTable sideTable;
    DepthFirst dfs;
    Beam beam;
    std::shared_ptr<Workers> workers;  // when threads > 1
    bool inBeam = false;
    std::vector<std::unique_ptr<SideSearch>> sides;  // SolverOptions::dfsThreads

    SearchResult result = SearchResult::Undecided;
    bool finished = false;  // decided, or the node limit ran out
    int64_t nodes = 0;
    std::vector<Jump> solution;
};

// Ends the search. A win found by the depth-first search is its path; one
// found by the beam comes as `line`.
void finish(Search& s, SearchResult r, const std::vector<Jump>* line = nullptr);

}  // namespace vorendal::solver
