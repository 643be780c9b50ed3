// The beam's facts of a move's position, worked out from the position
// before and what the move changes, against the same worked out afresh on
// the board after the move.
#include "solver/beam_score.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../model/model_fixtures.h"
#include "solver/search.h"

namespace vorendal::solver {
namespace {

using testing::drawnBoard;
using testing::legalMoves;
using testing::newGame;

// The board as the beam plays on it: a code per cell, no cell off the board.
std::vector<int8_t> beamBoard(const Position& p, const Game& g) {
    std::vector<int8_t> b(kCells, static_cast<int8_t>(kNoCell));
    for (int16_t i : p.cells) b[i] = static_cast<int8_t>(g.board.cells[i / kBoardCols][i % kBoardCols]);
    return b;
}

// A random board of `rows` by `cols`, a tile of the palette's colours on
// about `fill` tenths of its cells, a few cells missing.
Game randomBoard(std::mt19937& rng, int hexGrid, int limit, int rows, int cols, int fill,
                 const std::string& palette) {
    std::vector<std::string> lines;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c) {
            const int x = static_cast<int>(rng() % 20);
            line += x == 0 ? '.' : x <= 2 * fill ? palette[rng() % palette.size()] : '0';
        }
        lines.push_back(line);
    }
    return drawnBoard(lines, hexGrid, limit);
}

void playRandomJumps(Game& g, int count, std::mt19937& rng) {
    for (int n = 0; n < count; ++n) {
        const auto moves = legalMoves(g);
        if (moves.empty()) return;
        const auto& [from, to] = moves[rng() % moves.size()];
        applyMove(g, from, to);
    }
}

// What the moves tried took in: each kind of move must come up often.
struct Seen {
    int moves = 0, onRed = 0, joining = 0, splitting = 0, farChanged = 0, hopeless = 0;
};

// Every legal move of g: the beam's facts of the position it leads to
// against those of the board itself, and its keys against those of the
// depth-first search's position.
void checkEveryMove(const Game& g, Seen& seen, const std::string& what) {
    SolverOptions o;
    o.tableBits = 0;
    SolverSearch search;
    startSearch(search, g, o);
    const Search& s = *search;
    const std::vector<int8_t> board = beamBoard(s.pos, g);
    const ScoreFacts here = factsOfBoard(s, board.data());
    for (const auto& [from, to] : legalMoves(g)) {
        Game next = g;
        applyMove(next, from, to);
        if (next.state.position.tileCount <= 1) continue;
        const Move m{static_cast<int16_t>(indexOf(from)), static_cast<int16_t>((indexOf(from) + indexOf(to)) / 2),
                     static_cast<int16_t>(indexOf(to)), 0};
        const ScoreFacts made = factsAfterMove(s, board.data(), s.pos.hash, s.pos.check, m);
        const ScoreFacts fresh = factsOfBoard(s, beamBoard(s.pos, next).data());
        Position after;
        setUpPosition(after, next);
        SCOPED_TRACE(what + ", move (" + std::to_string(from.col) + "," + std::to_string(from.row) + ") to (" +
                     std::to_string(to.col) + "," + std::to_string(to.row) + ")");
        EXPECT_EQ(fresh.hash, after.hash);
        EXPECT_EQ(fresh.check, after.check);
        EXPECT_EQ(made.hash, fresh.hash);
        EXPECT_EQ(made.check, fresh.check);
        EXPECT_EQ(made.trouble, fresh.trouble);
        EXPECT_EQ(made.tiles, fresh.tiles);
        ASSERT_EQ(made.hopeless, fresh.hopeless);
        ++seen.moves;
        seen.onRed += g.board.at(to.col, to.row) == 1;
        if (fresh.hopeless) {
            ++seen.hopeless;
            continue;
        }
        EXPECT_EQ(made.groups, fresh.groups);
        EXPECT_EQ(made.stuck, fresh.stuck);
        EXPECT_EQ(made.far, fresh.far);
        EXPECT_EQ(made.spread, fresh.spread);
        if (!here.hopeless) {
            seen.joining += fresh.groups < here.groups;
            seen.splitting += fresh.groups > here.groups;
            seen.farChanged += fresh.far != here.far;
        }
        if (::testing::Test::HasFailure()) return;  // one move's faults are enough to read
    }
}

TEST(Beam, WorksOutAMovesPositionAsTheBoardItselfSays) {
    std::mt19937 rng(41);
    Seen seen;
    // Small boards of every density, both grids and colour limits; one in
    // three of mixtures and at most one primary, where colours of kinds
    // that never play with one another make many positions hopeless.
    for (int i = 0; i < 600 && !HasFailure(); ++i) {
        const int limit = i % 4 == 0 ? 7 : 6;
        const std::string palette = i % 3 == 2      ? std::string("246") + "1350"[i / 3 % 4]
                                    : limit == 7 ? "1234567"
                                                 : "123456";
        Game g = randomBoard(rng, i % 2, limit, 4 + i % 3, 5 + i % 4, 3 + i % 6, palette);
        playRandomJumps(g, static_cast<int>(rng() % 4), rng);
        checkEveryMove(g, seen, "small board " + std::to_string(i));
    }
    // Built-in boards as dealt and after random jumps, as the beam meets them.
    const int colours[] = {1, 3, 6, 7};
    for (int i = 0; i < 120 && !HasFailure(); ++i) {
        Game g = newGame(1 + i % 30, colours[i % 4], 1 + i % 5, 36000.0 + i);
        playRandomJumps(g, static_cast<int>(rng() % 60), rng);
        checkEveryMove(g, seen, "board " + std::to_string(1 + i % 30) + ", deal " + std::to_string(i));
    }
    if (HasFailure()) return;
    // Each kind of move came up often enough to be caught.
    EXPECT_GT(seen.moves, 8000);
    EXPECT_GT(seen.onRed, 500);
    EXPECT_GT(seen.joining, 200);
    EXPECT_GT(seen.splitting, 1000);
    EXPECT_GT(seen.farChanged, 300);
    EXPECT_GT(seen.hopeless, 150);
}

}  // namespace
}  // namespace vorendal::solver
