// Solvable deals: colourings searched until one is known solvable.
#include <gtest/gtest.h>

#include <set>

#include "model/setup.h"
#include "solver/deal.h"

namespace vorendal {
namespace {

Game prepared(int board, int colours, int level) {
    Game g;
    Random rng;
    setBuiltInBoard(g.state.setup, board);
    prepareNewGame(g, colours, level, rng);
    return g;
}

bool primary(int c) { return c == kRed || c == kYellow || c == kBlue; }

// Deals to the end, a second of the clock a step.
Dealer dealt(const Game& g, double timeOfDay, const DealBudget& budget = {}) {
    Dealer d;
    startDealing(d, g, timeOfDay, budget);
    for (int step = 0; step < 100'000 && !stepDealing(d, 20'000, timeOfDay + step); ++step) {
    }
    return d;
}

// Each deal keeps its board, scheme and level: the template's positions
// hold tiles coloured by the level's rule (corners primaries on
// "Normal", every tile one on "Easier"), and its line solves it.
TEST(Deal, KnownSolvableUnderTheSetUpRules) {
    struct Case {
        int board, colours, level;
    } cases[] = {{7, 6, 3}, {7, 7, 5}, {16, 6, 5}, {21, 6, 1}, {24, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "board " << c.board << ", " << c.colours << " colours, level " << c.level);
        const Game g = prepared(c.board, c.colours, c.level);
        const Dealer d = dealt(g, 40'000.0 + c.board);
        ASSERT_TRUE(d.done);
        EXPECT_FALSE(d.gaveUp);
        EXPECT_TRUE(lineSolves(d.deal, d.line));
        EXPECT_EQ(d.deal.state.setup.colourShift, g.state.setup.colourShift);
        int tiles = 0;
        for (int r = 1; r <= lastRow(g.state.position.hexGrid); ++r)
            for (int col = rangeFirst(g.board, r); col <= rangeLast(g.board, r); ++col) {
                const int position = g.board.at(col, r), code = d.deal.board.at(col, r);
                if (position == kNoCell) {
                    EXPECT_EQ(code, kNoCell);
                    continue;
                }
                ++tiles;
                EXPECT_TRUE(isTile(code));
                EXPECT_LE(code, g.state.position.colourLimit);
                if (c.colours >= 6 && (c.level == 1 || (c.level == 3 && position == 9))) {
                    EXPECT_TRUE(primary(code)) << col << "," << r;
                }
            }
        EXPECT_EQ(d.deal.state.position.tileCount, tiles);
    }
}

// A colouring whose try is spent is dealt again from a later seed: no two
// alike; after the most colourings dealing gives up, keeping the last as
// dealt.
TEST(Deal, ColoursAgainThenGivesUp) {
    DealBudget budget;
    budget.tryNodes = 1;
    budget.mostColourings = 6;
    const Game g = prepared(1, 6, 5);
    Dealer d;
    startDealing(d, g, 5'000.0, budget);
    std::set<std::vector<int16_t>> seen;
    const auto remember = [&] {
        seen.insert(std::vector<int16_t>(&d.deal.board.cells[0][0], &d.deal.board.cells[0][0] + kBoardRows * kBoardCols));
    };
    remember();
    int steps = 0;
    while (!stepDealing(d, 1, 5'000.0) && steps < 100) {
        remember();
        ++steps;
    }
    EXPECT_TRUE(d.gaveUp);
    EXPECT_FALSE(d.done);
    EXPECT_EQ(d.colourings, 6);
    EXPECT_EQ(seen.size(), 6u) << "a colouring dealt twice";
    EXPECT_TRUE(d.line.empty());
}

}  // namespace
}  // namespace vorendal
