// The beam's score of a position, worked out afresh on a whole board or
// from the kept position it is made from and what the move changes: the
// first round's trouble near the move, the second round's whole board.
#pragma once

#include <cstdint>

#include "solver/beam.h"
#include "solver/search.h"

namespace vorendal::solver {

// Plays a jump on a board, from, over and to being where the board holds
// those cells; returns the change in the tile count.
inline int playOn(int8_t* board, int from, int over, int to) {
    const int mc = board[from], jc = board[over], lc = board[to];
    const int rc = ResidueTable[jc][mc];
    board[from] = kEmpty;
    board[over] = static_cast<int8_t>(rc);
    board[to] = static_cast<int8_t>(MixTable[lc][mc]);
    return -1 - (rc == 0) + (lc == kEmpty);
}

// The cells of a jump as a level or a candidate keeps it.
struct Cells {
    int from, over, to;
};
inline Cells cellsOf(const Search& s, const BeamNode& n) {
    const int from = static_cast<int>(n.from), d = s.pos.offsets[n.direction];
    return {from, from + d, from + 2 * d};
}

// A kept position as its candidates are made from it: its board (played
// on and put back), its keys and its tiles.
struct Kept {
    int8_t* board;
    uint64_t hash, check;
    int32_t index, tiles;
};

// What the whole-board score reads of a kept position, so that each
// candidate made from it is scored by what its move changes. Worked out
// when its candidates are ranked, on the thread that ranks them.
struct BeamFacts {
    uint8_t group[kCells];  // each tile's group (tiles side by side), from 1; 0 on no tile
    uint8_t moves[kCells];  // the legal jumps each tile takes part in, jumping or jumped
    uint8_t colTiles[kBoardCols], rowTiles[kBoardRows];
    uint8_t classCodes[4][8];  // tiles of each code in each class
    int16_t sumC, sumR;
    int16_t groups, stuck, far;  // far: see partnersFar
    uint8_t tipMixtures;  // codes of the mixtures on cells no line passes through
    uint8_t frozen, classFrozen[4];
};

// The whole-board score of the second round: lower is better.
int scoreOf(int trouble, int stuck, int far, int spread, int tiles, int groups);

// What the beam's score reads of a position: its keys, the trouble of all
// its tiles, its tile count, groups of tiles side by side, tiles in no
// legal jump, mixtures far from a partner (see partnersFar) and
// how far its tiles lie from their middle; hopeless when cut 1, 2 or 5
// proves it so, and then only the keys, the trouble and the tiles count.
struct ScoreFacts {
    uint64_t hash = 0, check = 0;
    int32_t trouble = 0;
    int tiles = 0, groups = 0, stuck = 0, far = 0, spread = 0;
    bool hopeless = false;
};

// The facts of a kept position, from its whole board.
void boardFacts(const Search& s, const int8_t* b, BeamFacts& f);
// The trouble of every cell of a kept position, and of all its tiles.
int32_t cellTrouble(const Search& s, const int8_t* board, int16_t* trouble);
// The candidate that move m makes of kept position `parent`, scored by
// what changes near the move. True when it leaves one tile: a win, and
// the candidate is not filled in.
bool makeCandidate(const Search& s, const Kept& parent, const int16_t* trouble, int32_t parentTrouble,
                   const Move& m, Candidate& out);
// What the whole-board score reads of a candidate's position, worked out
// from the facts of the position it was made from (board `before`, `tiles`
// tiles) and what its move changes. False when cut 1, 2 or 5 proves it
// hopeless: the rest is then left out.
bool rankFacts(const Search& s, const int8_t* before, const BeamFacts& f, int tiles, const Candidate& c,
               ScoreFacts& out);

// Of the position that move m leads to from `board`, a whole board (a
// code per cell, kNoCell off the board) with the keys hash and check:
// as the beam works them out, from the facts of the board and what the
// move changes. A move that leaves one tile, the beam's win, gets only
// its tile count.
ScoreFacts factsAfterMove(const Search& s, const int8_t* board, uint64_t hash, uint64_t check, const Move& m);
// The same, worked out afresh on a whole board.
ScoreFacts factsOfBoard(const Search& s, const int8_t* board);

}  // namespace vorendal::solver
