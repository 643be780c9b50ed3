// The hint's budget: what a position gets while the player thinks and on
// each press of T, in positions and in CPU seconds, given afresh to every
// new position; and the quiet limit on thinking in any window of the wall
// clock, counted for the whole program.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "tests/screens/hint_play.h"

namespace vorendal {
namespace {

using testing::Hint;
using testing::kHex;
using testing::kTrapBoard;
using testing::markedCells;
using testing::nodesToDecide;
using testing::rowsOf;
using testing::settleThinking;
using testing::solvableByRules;
using testing::textAt;
using testing::thinking;
using testing::WayBack;

// A CPU clock that moves half a second at each look.
std::atomic<int64_t> looks{0};
double halfSecondLooks() { return 0.5 * static_cast<double>(looks.fetch_add(1)); }

// Each press of T goes on where the last stopped: with a press too short
// to decide the board, "No hint yet." until the presses together have
// visited what the search needs, then the move.
TEST_F(Hint, NoHintYetWhileTheSearchRunsThenTheMove) {
    const int64_t needed = nodesToDecide(testing::drawnBoard(kTrapBoard, kHex));
    ASSERT_GE(needed, 8);
    session().hintBudget.thinkNodes = 0;  // nothing while the player thinks
    session().hintBudget.pressNodes = needed / 4;
    board(kTrapBoard);
    headless::settle();
    int presses = 0, notYet = 0;
    bool marks = false;
    std::function<void()> round = [&] {
        ++presses;
        headless::key("T");
        headless::call([&] {
            if (markedCells().empty()) {
                notYet += textAt(14, 34, 12) == "No hint yet.";
                headless::key(" ");
                if (presses < 40) round();
                return;
            }
            marks = true;
            const Cell to = checkHintMarks();
            Game next = session().game;
            applyMove(next, session().view.selectedCell, to);
            EXPECT_TRUE(solvableByRules(next));
        });
    };
    headless::call(round);
    testing::runScript();
    EXPECT_TRUE(marks);
    // A press visits about `needed / 4` positions: at least four presses.
    EXPECT_GE(presses, 4);
    EXPECT_EQ(notYet, presses - 1);
}

// While the player thinks the search takes its share of the budget and
// rests; each press of T then goes on, every core at it, until the whole
// budget is spent: "No hint yet." before, "No hint found." after, and
// from then on. Counted in positions, and in CPU seconds on a clock that
// moves half a second at each look (each piece of work costs half a
// second), thinking on a thread of its own or in the idle passes where
// there are no threads.
TEST_F(Hint, TheBudgetOfAPositionThinkingAndPressesTogether) {
    const Game hard = testing::newGame(15, 6, 5, 2000.0);
    struct Case {
        const char* name;
        bool seconds;
        bool onThread;
    } cases[] = {
        {"positions, on a thread", false, true},
        {"positions, in idle passes", false, false},
        {"CPU seconds, on a thread", true, true},
        {"CPU seconds, in idle passes", true, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) freshRun();
        first = false;
        looks = 0;
        session().hintBudget.onThread = c.onThread;
        session().hintBudget.pressNodes = 400;
        if (c.seconds) {
            // Two pieces of thinking; a press takes a few.
            session().hintBudget.cpuClock = halfSecondLooks;
            session().hintBudget.totalSeconds = 10;
            session().hintBudget.thinkSeconds = 1;
            session().hintBudget.totalNodes = int64_t{1} << 40;
        } else {
            session().hintBudget.totalNodes = 1000;
            session().hintBudget.thinkNodes = 400;
        }
        board(rowsOf(hard), hard.state.position.hexGrid);
        settleThinking();
        std::vector<std::string> said;
        int after = 0;  // presses once the budget was spent
        std::function<void()> round = [&] {
            headless::key("T");
            headless::call([&] {
                said.push_back(textAt(14, 33, 14));
                EXPECT_EQ(markedCells().size(), 0u);
                headless::key(" ");
                after += said.back() == "No hint found.";
                if (after < 2 && said.size() < 12) round();
            });
        };
        headless::call(round);
        testing::runScript();
        ASSERT_GE(said.size(), 3u);
        EXPECT_EQ(said[0], " No hint yet. ") << "thinking took more than its share";
        for (size_t k = 0; k + 2 < said.size(); ++k) EXPECT_EQ(said[k], " No hint yet. ") << "press " << k + 1;
        EXPECT_EQ(said[said.size() - 2], "No hint found.");
        EXPECT_EQ(said.back(), "No hint found.");
    }
}

// A position the search gave up on leaves nothing spent for the next: a
// move or another game gets the whole budget again, in positions and in
// CPU seconds (on a clock that moves half a second at each look). Two positions are given up on in turn before the one that needs
// the whole budget, so that no share of it is passed on either.
TEST_F(Hint, EveryNewPositionGetsTheWholeBudget) {
    // The player's move: the one after which the search decides soonest.
    const Game trap = testing::drawnBoard(kTrapBoard, kHex);
    const int64_t trapNodes = nodesToDecide(trap);
    Cell from, to;
    int64_t fewest = trapNodes;
    for (const auto& [a, b] : testing::legalMoves(trap)) {
        Game next = trap;
        applyMove(next, a, b);
        if (const int64_t n = nodesToDecide(next); n < fewest) {
            fewest = n;
            from = a;
            to = b;
        }
    }
    // A budget that decides the position after the move but not the one before.
    const int64_t budget = fewest + 1;
    ASSERT_LT(budget, trapNodes);
    Game after = trap;
    applyMove(after, from, to);
    // Boards the search cannot decide in a few thousand positions.
    const Game hard = testing::newGame(15, 6, 5, 2000.0), hardSquare = testing::newGame(30, 6, 5, 3000.0);

    struct Case {
        const char* name;
        bool seconds;  // the budget in seconds, else in positions
        bool byMove;   // the player's move, else another game
    } cases[] = {
        {"positions, a move", false, true},
        {"positions, another game", false, false},
        {"seconds, another game", true, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) freshRun();
        first = false;
        if (c.seconds) {
            // Pieces of thinking of a hundred positions, each costing half
            // a second: twice the pieces the position after the move needs.
            session().hintBudget.cpuClock = halfSecondLooks;
            session().hintBudget.pieceNodes = 100;
            session().hintBudget.totalSeconds = session().hintBudget.thinkSeconds = 0.5 * static_cast<double>(2 * (budget / 100 + 1));
        } else {
            session().hintBudget.totalNodes = budget;
        }
        int gaveUp = 0;
        const auto givenUp = [&](const Game& g) {
            board(rowsOf(g), g.state.position.hexGrid);
            settleThinking();
            headless::key("T");
            headless::call([&] { gaveUp += textAt(14, 33, 14) == "No hint found."; });
            headless::key(" ");
        };
        givenUp(hard);
        givenUp(c.seconds ? hardSquare : trap);
        if (c.byMove) {
            clickCell(from);
            clickCell(to);
        } else {
            board(rowsOf(after));
        }
        headless::settle();
        headless::key("T");
        headless::call([&] {
            EXPECT_EQ(rowsOf(session().game), rowsOf(after));
            expectTheRightAnswer(c.name);
        });
        testing::runScript();
        EXPECT_EQ(gaveUp, 2);
    }
}

std::atomic<int64_t> wallSecond{1000};
double settableWall() { return static_cast<double>(wallSecond.load()); }

// A quiet limit of two CPU seconds (four pieces of thinking) in any 30
// seconds of the test's wall clock, the deal searched on, the clocks
// from their start.
void quietLimitOfFourPieces(HintBudget& b) {
    looks = 0;
    wallSecond = 1000;
    b.dealToo = true;
    b.cpuClock = halfSecondLooks;
    b.wallClock = settableWall;
    b.thinkSeconds = b.totalSeconds = 1000;
    b.windowCpu = 2;
    b.windowSeconds = 30;
}

// The quiet limit: thinking takes at most windowCpu CPU seconds in any
// windowSeconds of the wall clock, whatever share a position has, and
// goes on once the window has moved past it. On a clock that moves half a
// second at each look (two looks a piece of thinking) and a wall clock of
// the test's own.
TEST_F(WayBack, AtMostTheQuietLimitInAnyWindow) {
    const Game hard = testing::newGame(15, 6, 5, 2000.0);
    quietLimitOfFourPieces(session().hintBudget);
    board(rowsOf(hard), hard.state.position.hexGrid);
    headless::settle();
    // Script: until `looks` has reached `n`; then a while to see it stay.
    const auto looksReach = [](int64_t n) {
        headless::call([n] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (looks.load() < n && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_GE(looks.load(), n);
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            EXPECT_EQ(looks.load(), n) << "thinking past the quiet limit";
        });
    };
    looksReach(8);
    headless::call([] { wallSecond = 1029; });  // the first second is still in the window
    looksReach(8);
    headless::call([] { wallSecond = 1030; });
    looksReach(16);
    bool ended = false;
    headless::call([&] {
        EXPECT_TRUE(thinking());
        ended = true;
    });
    testing::runScript();
    EXPECT_TRUE(ended);
}

// The whole program's CPU clock: the rest of the game uses as much as the
// thinking does (a second at each look, the thinking half of it).
double programLooks() { return static_cast<double>(looks.load()); }

// The quiet limit counts the whole program: CPU the rest of the game uses
// in the window leaves the thinking that much less: two pieces of
// thinking where it alone would have four.
TEST_F(WayBack, TheQuietLimitCountsTheWholeProgram) {
    const Game hard = testing::newGame(15, 6, 5, 2000.0);
    quietLimitOfFourPieces(session().hintBudget);  // four pieces of thinking alone
    session().hintBudget.programClock = programLooks;
    board(rowsOf(hard), hard.state.position.hexGrid);
    int64_t seen = -1;
    headless::call([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (looks.load() < 4 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        seen = looks.load();
    });
    testing::runScript();
    EXPECT_EQ(seen, 4) << "thinking past the quiet limit of the whole program";
}

}  // namespace
}  // namespace vorendal
