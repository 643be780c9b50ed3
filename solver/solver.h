// The solver: can the board still be brought down to one tile, and which
// move keeps it so. A depth-first search over jumps that runs in small
// steps, so that the game can run it between frames and ask at any moment
// what it knows.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/rules.h"

namespace vorendal {

struct Workers;

// An allocator that leaves new elements of a plain type uninitialised, so
// that a big list grows without first being filled with zeros that are
// written over at once.
template <class T>
struct Uninitialised : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = Uninitialised<U>;
    };
    Uninitialised() = default;
    template <class U>
    Uninitialised(const Uninitialised<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template <class T>
using RawVector = std::vector<T, Uninitialised<T>>;

enum class SearchResult { Undecided, Solvable, Unsolvable };

struct SolverOptions {
    int64_t nodeLimit = 20'000'000;  // positions to visit before giving up (undecided)
    int tableBits = 20;              // the table of failed positions holds 2^tableBits keys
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
    // doubling from one try to the next up to beamMaxWidth. It only ever
    // finds a way; between two tries the depth-first search gets its
    // share (dfsShare below). 0 leaves it out.
    int beamWidth = 16;
    int beamMaxWidth = 4096;
    int64_t beamAfter = 4096;  // positions the depth-first search visits first
    // Between two beam tries the depth-first search gets 1/dfsShare of the
    // positions the last try took.
    int dfsShare = 10;
    // Threads that share out the beam's work on a level, when a step is
    // given enough of it. Any count finds the same as one.
    int threads = 1;
};

// Why a position is hopeless without searching it.
enum class Cut {
    None,
    FrozenTiles,    // two tiles that no jump can ever move, jump over or reach
    StrandedClass,  // two classes of cells that can never be cleared
    FarGroups,      // groups of tiles too far apart ever to meet
};

// The search state: a copy of the board, the path of moves made from the
// starting position, one frame per move with the moves still to try, and
// the table of positions known to fail. Fill it with startSearch.
struct SolverSearch {
    struct Move {
        int16_t from, over, to;  // flat cell indices, row * kBoardCols + col
        int16_t score;
    };
    struct Frame {
        uint32_t first, end, next;  // this position's moves in `moves`
        uint64_t hash, check;       // the position's key: two independent hashes
    };
    struct Undo {
        int16_t from, over, to;
        int8_t fromCode, overCode, toCode;
    };

    SolverOptions options;
    Game work;  // board and colour limit of the searched position
    int hexGrid = 1;
    int tiles = 0;
    uint64_t hash = 0, check = 0;

    // Cells of the board in board order, and what each cell is.
    std::vector<int16_t> cells;
    uint8_t isCell[kBoardRows * kBoardCols] = {};
    uint8_t cellClass[kBoardRows * kBoardCols] = {};  // column and row parity, 0..3
    uint8_t frozen[kBoardRows * kBoardCols] = {};      // no jump ever starts or passes here
    uint8_t lines[kBoardRows * kBoardCols] = {};       // lines through the cell with both ends cells
    bool classJumpable[4] = {};
    int offsets[8] = {};
    int directions = 6;

    // Kept up to date by every move: where the tiles stand and what colours
    // each class holds.
    std::vector<int16_t> tileCells;
    int16_t tileSlot[kBoardRows * kBoardCols] = {};
    int classCodes[4][8] = {};
    int frozenTiles = 0;
    int classFrozen[4] = {};

    std::vector<Move> moves;
    std::vector<Frame> stack;
    std::vector<Undo> path;
    std::vector<uint64_t> failed;  // keys of failed positions, two words each, 0 free

    int restarts = 0;            // restarts made so far
    int64_t restartAt = 0;       // node count of the next restart, 0 none
    double restartBudget = 0;
    uint64_t noise = 0;          // state of the order's shaking

    // The beam: the positions of one move count, and how each was reached.
    struct BeamNode {
        int32_t parent;  // index in the level before
        int16_t from, to;
    };
    struct Candidate {
        uint64_t hash, check;
        int32_t parent, score;
        int32_t trouble;  // of all its tiles (see the beam's score)
        int16_t from, to;  // the jumped cell lies halfway: 32 bytes in all
    };
    struct Beam {
        int width = 0;     // of the try under way; 0 before the first
        int tries = 0;
        bool expanding = false;  // else ranking the candidates
        std::vector<std::vector<BeamNode>> levels;
        RawVector<int8_t> boards;  // the codes of every cell, one board per position
        std::vector<uint64_t> hashes, checks;
        std::vector<int32_t> tiles;
        RawVector<Candidate> candidates;
        // Candidates by key, in shards by the key's top bits, so that
        // threads can file a batch side by side. A slot holds -1 when
        // free, else an index in `candidates` (or, while a batch is being
        // filed, -2 less the candidate's place in the batch), and the
        // key's low bits: the table grows and tells most keys apart
        // without looking at the candidates.
        struct Slot {
            int32_t at;
            uint32_t low;
        };
        struct Shard {
            std::vector<Slot> slots;
            size_t used = 0;
        };
        std::vector<Shard> shards;
        std::vector<uint64_t> keys;    // for choosing the best candidates
        std::vector<uint32_t> chosen;  // and the ones chosen
        size_t parent = 0, nextMove = 0;
        std::vector<Move> parentMoves;
        std::vector<int16_t> trouble;  // of each cell of the position being expanded
        int32_t parentTrouble = 0;     // of all its tiles
        size_t ranked = 0;  // candidates given their full score
        int64_t startNodes = 0;
        // The starting position, where every try begins.
        std::vector<int8_t> root;
        uint64_t rootHash = 0, rootCheck = 0;
        int rootTiles = 0;
        // Work shared out between threads (see SolverOptions::threads).
        std::vector<std::vector<Move>> bulkMoves;
        RawVector<Candidate> bulkOut;
        std::vector<uint8_t> bulkWins;
        std::vector<size_t> bulkAt;
        // A batch filed by shards (see addCandidates).
        std::vector<uint32_t> bulkOrder, bulkSlot;
        std::vector<uint8_t> bulkFresh;
        std::vector<size_t> bulkCount;
        // Where the next level's lists are made, so that big lists are
        // not allocated anew for every level.
        RawVector<Candidate> spareCandidates;
        RawVector<int8_t> spareBoards;
    };
    Beam beam;
    std::shared_ptr<Workers> workers;  // when threads > 1
    bool inBeam = false;
    int64_t dfsNodes = 0;   // positions the depth-first search visited
    int64_t dfsUntil = 0;   // when it hands over to the beam

    SearchResult result = SearchResult::Undecided;
    bool finished = false;  // decided, or the node limit ran out
    int64_t nodes = 0;
    std::vector<Jump> solution;
};

// A new search from the position of g (board, grid and colour limit are
// copied; g is not kept). Decides at once a board already solved, one
// with no tile, one with no legal move and one a cut proves hopeless.
void startSearch(SolverSearch& s, const Game& g, const SolverOptions& options = {});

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

// A search on `threads` threads that has the whole machine to itself: the
// beam on all of them, and the depth-first search, which runs on one,
// still gets a tenth of the time (not of the positions).
void useThreads(SolverOptions& options, int threads);

// Runs a whole search at once.
SearchResult solveGame(SolverSearch& s, const Game& g, const SolverOptions& options = {});

// The cut that proves the position of g hopeless, if any.
Cut hopelessCut(const Game& g);

}  // namespace vorendal
