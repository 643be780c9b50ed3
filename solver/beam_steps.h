// What the beam's steps share with its work in bulk: the kept positions'
// boards and moves, the line to a win, and the whole-board ranking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/beam.h"
#include "solver/beam_score.h"
#include "solver/search.h"

namespace vorendal::solver {

// The whole-board score of a position the cuts prove hopeless.
constexpr int kHopeless = INT32_MAX;

// Kept position k's board as a whole board, every cell off the board
// reading as no cell.
void boardOf(const Search& s, size_t k, int8_t* board);
// The moves of one kept position, in board order.
void beamMoves(const Search& s, const int8_t* b, std::vector<Move>& out);
// The line of jumps to kept position `parent` of the level under way, and
// then its move `last`.
std::vector<Jump> beamLine(const Search& s, int parent, const Move& last);
// A candidate's whole-board score; kHopeless when cut 1, 2 or 5 proves it
// so.
int rankScore(const Search& s, const Candidate& c);

// Kept position k as its candidates are made from it, on `board`.
inline Kept keptAt(Beam& b, size_t k, int8_t* board) {
    return {board, b.hashes[k], b.checks[k], static_cast<int32_t>(k), b.tiles[k]};
}

}  // namespace vorendal::solver
