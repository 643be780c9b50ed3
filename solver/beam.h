// The beam search, which only looks for a way down: from the starting
// position, one move count at a time, it keeps the best positions by its
// score and plays on them; the positions of a move count can be shared out
// between the worker threads. It proves nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "solver/position.h"

namespace vorendal::solver {

struct Search;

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

// The beam: the positions of one move count, and how each was reached:
// the position it was made from (its place in the level before) and the
// jump, from a cell in one of the grid's directions, in 4 bytes. A level
// holds at most kMostKept positions.
struct BeamNode {
    uint32_t parent : 21, from : 8, direction : 3;
};
constexpr int kMostKept = 1 << 21;
// A position of the next move count, by its keys and how it is reached.
// Its score is the trouble of all its tiles (see the beam's score) until
// it is ranked, then its whole-board score: 24 bytes in all.
struct Candidate {
    uint64_t hash, check;
    BeamNode node;
    int32_t score;
};
// A level's candidates are read and written whole several times over.
static_assert(sizeof(Candidate) == 24);
static_assert(sizeof(BeamNode) == 4 && kCells <= 256);
struct Beam {
    int width = 0;     // of the try under way; 0 before the first
    int tries = 0;
    bool expanding = false;  // else ranking the candidates
    std::vector<std::vector<BeamNode>> levels;
    // The codes of every position's cells, as many bytes a position as the
    // board has cells, in board order (Position::cells); `place` gives a
    // cell's byte.
    RawVector<int8_t> boards;
    size_t cellCount = 0;
    uint8_t place[kCells] = {};
    std::vector<uint64_t> hashes, checks;
    std::vector<int32_t> tiles;
    uint64_t level = 0;  // the level's number, which no other level of any beam has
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
    // The first round's best, to be ranked by the whole board: their
    // places in `candidates`, in order.
    std::vector<uint32_t> ranking;
    size_t parent = 0, nextMove = 0;
    std::vector<Move> parentMoves;
    std::vector<int8_t> parentBoard;  // the position being expanded, as a whole board
    std::vector<int16_t> trouble;  // of each of its cells
    int32_t parentTrouble = 0;     // of all its tiles
    size_t ranked = 0;  // of `ranking`, given their full score
    int64_t startNodes = 0;
    // The starting position, where every try begins, as a whole board.
    std::vector<int8_t> root;
    uint64_t rootHash = 0, rootCheck = 0;
    int rootTiles = 0;
    // Work shared out between threads (see SolverOptions::threads).
    std::vector<std::vector<Move>> bulkMoves;
    RawVector<Candidate> bulkOut;
    std::vector<uint8_t> bulkWins;
    std::vector<size_t> bulkAt;
    // A batch filed by shards (see addCandidates).
    std::vector<uint32_t> bulkOrder, bulkPlace, bulkSlot;
    std::vector<size_t> bulkCount;
    // Where the next level's boards are made, so that the big list is
    // not allocated anew for every level.
    RawVector<int8_t> spareBoards;
};

// Keeps the starting position, where every try begins.
void saveBeamRoot(Search& s);
void startBeamTry(Search& s);
// One unit of the beam's work: a candidate made or ranked, or a step from
// one stage to the next; may end the try or finish the search.
void beamStep(Search& s);
// Many units at once on the worker threads, exactly as beamStep would do
// them, at most `units`; how many it did, 0 when that does not pay here.
int64_t beamInBulk(Search& s, int64_t units);

}  // namespace vorendal::solver
