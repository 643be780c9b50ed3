// The solver: can the board still be brought down to one tile, and which
// move keeps it so. A search that runs in small steps, so that the game
// can run it between frames and ask at any moment what it knows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/rules.h"

namespace vorendal {

enum class SearchResult { Undecided, Solvable, Unsolvable };

// What a search holds in memory: its table of failed positions, 16 bytes a
// key (2^12 keys 64 KB, 2^14 0.25 MB, 2^18 4 MB, 2^20 16 MB; as much again
// for the depth-first threads' table when dfsThreads > 0), and the beam,
// which grows with its widest try (beamMaxWidth). Peak resident memory of
// the beam alone, measured on one thread over searches of 100 million
// positions on two "Rainbow" level 5 deals, in MB: width 64 0.5 to 0.9, 128
// 1.0 to 1.4, 256 1.6 to 2.4, 512 2.6 to 4.1, 1024 5.2 to 8.6, 2048 11 to
// 16, 4096 27 to 39 (the end game keeps up to eight times the width). On 4
// to 8 threads, 6 to 8 MB more at width 4096 (the threads' work lists and
// heaps). The search keeps the beam's memory from try to try; a new
// startSearch lets it go and keeps the table. Searches that must each stay
// small, many at once: with beamMaxWidth 256 and tableBits 12, a search of
// one thread tried 1.5 million positions (about half a CPU second) on a
// fresh "Rainbow" level 5 deal peaks at 1.5 MB at most on any built-in board
// and decides as many deals as the defaults (41 of 60); tried 6 million, up
// to 3 MB (on board 1: 3.4 MB, 2.5 MB at width 128, 1.5 MB at 64).
struct SolverOptions {
    int64_t nodeLimit = 20'000'000;  // positions to visit before giving up (undecided)
    int tableBits = 18;              // the table of failed positions holds 2^tableBits keys
    bool useCuts = true;             // prove positions hopeless early
    bool useOrder = true;            // try the promising moves first; else board order
    int groupTiles = 16;             // the far-groups cut looks at boards of at most this many tiles
    // Restarts: after restartNodes positions the search goes back to the
    // start and tries again with the order shaken a little, each time with
    // restartGrowth times the budget. What it learnt (the failed positions)
    // stays. 0 searches once, to the end. Many short tries pay best on the
    // boards full of mixtures: a bad early move is left soon; the budget
    // grows only slowly, so that a long proof still gets done in the end.
    int64_t restartNodes = 300;
    double restartGrowth = 1.003;
    // Beam search beside the depth-first one: the best `beamWidth`
    // positions of each move count are kept and played on, the width
    // growing beamGrowth times from one try to the next up to beamMaxWidth. It only ever
    // finds a way; between two tries the depth-first search gets its
    // share (dfsShare below). 0 leaves it out.
    int beamWidth = 16;
    int beamMaxWidth = 4096;  // at most 262,144
    int beamGrowth = 2;  // the next try's width, in widths of the last
    int64_t beamAfter = 4096;  // positions the depth-first search visits first
    // Between two beam tries the depth-first search gets 1/dfsShare of the
    // positions the last try took.
    int dfsShare = 10;
    // Threads that share out the beam's work on a level, when a step is
    // given enough of it. Any count finds the same as one.
    int threads = 1;
    // Depth-first searches on threads of their own, all the time, beside
    // the beam on the other threads (at least one): each its own search in
    // an order shaken its own way, all of them sharing one table of failed
    // positions, so that what one proves the others skip.
    // They prove what they prove sooner, but what is found, when, and the
    // positions counted then vary from run to run. 0: none, the search
    // takes turns.
    int dfsThreads = 0;
};

// Why a position is hopeless without searching it.
enum class Cut {
    None,
    FrozenTiles,    // two tiles that no jump can ever move, jump over or reach
    StrandedClass,  // two classes of cells that can never be cleared
    FarGroups,      // groups of tiles too far apart ever to meet
    StuckTiles,     // two tiles that stay on their cells for good, by their colours
    ColourGroups,   // colours of two kinds that can never play with one another
};

namespace solver {
struct Search;
struct SearchDeleter {
    void operator()(Search* s) const;
};
}  // namespace solver

// A search, empty until startSearch fills it; an empty one is undecided
// and has nothing left to do. Kept from one search to the next, it keeps
// its memory (the table of failed positions, the threads).
using SolverSearch = std::unique_ptr<solver::Search, solver::SearchDeleter>;

// A new search from the position of g (board, grid and colour limit are
// copied; g is not kept). Decides at once a board already solved, one
// with no tile, one with no legal move and one a cut proves hopeless.
void startSearch(SolverSearch& s, const Game& g, const SolverOptions& options = {});

// The threads the search runs on from its next step on (see
// SolverOptions::threads); what it finds stays the same. 1 lets the
// helper threads go.
void setSearchThreads(SolverSearch& s, int threads);

// Visits at most `nodes` more positions. Returns what is known so far;
// Undecided both while the search runs and when it gave up at the limit.
SearchResult stepSearch(SolverSearch& s, int64_t nodes);

SearchResult searchResult(const SolverSearch& s);
// True once the search is decided or has given up: no more work to do.
bool searchFinished(const SolverSearch& s);
int64_t searchNodes(const SolverSearch& s);

// After Solvable: the first move of the solution found (nullopt when the
// board was solved already), and the whole line of moves, in board
// coordinates.
std::optional<Jump> hintMove(const SolverSearch& s);
const std::vector<Jump>& solutionLine(const SolverSearch& s);

// The machine's cores, from 1 up to `most`.
int coresUpTo(int most);

// A search on `threads` threads that has the whole machine to itself:
// from two threads on, the depth-first search on one of them and the beam
// on the others; on one, the depth-first search gets a tenth of it.
void useThreads(SolverOptions& options, int threads);

// Runs a whole search at once.
SearchResult solveGame(SolverSearch& s, const Game& g, const SolverOptions& options = {});

// The cut that proves the position of g hopeless, if any.
Cut hopelessCut(const Game& g);

}  // namespace vorendal
