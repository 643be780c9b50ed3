// The hint key on the game screen: the marks of a move that keeps the
// board solvable, played by a click; the messages when there is no move
// to show; the wait on the key; the colour limit as part of the position.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/screens/hint_play.h"
#include "ui/input.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::Hint;
using testing::kHex;
using testing::kHopeless;
using testing::kTrapBoard;
using testing::markedCells;
using testing::rowsOf;
using testing::solvableByRules;
using testing::solvableMove;
using testing::textAt;

// Six tiles with no way down unless a jump may make grey.
const std::vector<std::string> kGreyWay = {"03002", "00160", "00405"};
// Eight tiles: every first move that keeps them solvable while grey may be
// made leaves a position with no way down without grey.
const std::vector<std::string> kGreyFirst = {"06540", "40046", "40100"};

TEST_F(Hint, HintsPlayedByClicksBringTheBoardDownToOneTile) {
    board(kTrapBoard);
    headless::settle();
    int losing = 0;
    headless::call([&] {
        ASSERT_TRUE(solvableByRules(session().game));
        for (const auto& [from, to] : testing::legalMoves(session().game)) {
            Game next = session().game;
            applyMove(next, from, to);
            losing += !solvableByRules(next);
        }
    });
    // Each round: "T", then a click on the marked landing cell; each
    // round queues the next once it has seen the board.
    int moves = 0;
    bool solved = false;
    std::function<void()> round = [&] {
        if (session().game.state.position.tileCount == 1) {
            solved = textAt(14, 34, 11) == "You did it!";
            headless::key(" ");
            return;
        }
        headless::key("T");
        headless::call([&] {
            const Cell to = checkHintMarks();
            clickCell(to);
            headless::settle();
            headless::call([&] {
                ++moves;
                EXPECT_EQ(session().view.markState, kNoMarks);
                EXPECT_TRUE(solvableByRules(session().game)) << "after move " << moves;
                if (moves < 20 && !::testing::Test::HasFailure()) round();
            });
        });
    };
    headless::call(round);
    testing::runScript();
    EXPECT_GE(losing, 3);
    EXPECT_GE(moves, 9);
    EXPECT_TRUE(solved);
    EXPECT_EQ(session().game.state.position.tileCount, 1);
    EXPECT_EQ(session().game.history.historyCount, moves);
}

TEST_F(Hint, TheSearchFollowsMovesUndoAndRedo) {
    // A move of the player's own that keeps the board solvable.
    const Game start = testing::drawnBoard(kTrapBoard, kHex);
    const auto [from, to] = solvableMove(start);
    ASSERT_FALSE(from == to);
    const auto hintKeepsItSolvable = [](int history) {
        headless::key("T");
        headless::call([=] {
            EXPECT_EQ(session().game.history.historyCount, history);
            const Cell landing = checkHintMarks();
            Game next = session().game;
            applyMove(next, session().view.selectedCell, landing);
            EXPECT_TRUE(solvableByRules(next)) << "after " << history << " moves";
        });
    };
    board(kTrapBoard);
    headless::settle();
    clickCell(from);
    clickCell(to);
    headless::settle();
    hintKeepsItSolvable(1);
    headless::arrow(kLeft);  // undo: the marks go, the first position again
    headless::settle();
    hintKeepsItSolvable(0);
    headless::call([&] { EXPECT_TRUE(session().game.board == start.board); });
    headless::arrow(kRight);  // redo
    headless::settle();
    hintKeepsItSolvable(1);
    testing::runScript();
}

// A board with a move left but no way down, then the same board stuck
// after its one move ("No more move."): both are lost, and T says so.
// A solved board needs no hint: T draws nothing there.
TEST_F(Hint, AHopelessOrStuckBoardSaysSoAndASolvedOneShowsNothing) {
    const auto screen = [] {
        const auto& px = platform::frame().pixels;
        return std::vector<uint8_t>(&px[0][0], &px[0][0] + sizeof px);
    };
    const auto saysNoSolution = [&](const char* where) {
        headless::call([=] { EXPECT_EQ(textAt(14, 29, 22), std::string(22, ' ')) << where; });
        headless::key("t");
        headless::call([=] {
            EXPECT_EQ(textAt(14, 29, 22), "No solution from here.") << where;
            EXPECT_EQ(markedCells().size(), 0u) << where;
        });
        headless::key(" ");
        headless::settle();
    };
    board(kHopeless);
    headless::settle();
    saysNoSolution("a move left");
    // The one move there is; then the game is stuck.
    headless::call([] { EXPECT_FALSE(session().game.state.progress.gameOver); });
    clickCell({2, 1});
    clickCell({4, 1});
    headless::settle();
    headless::call([] { EXPECT_EQ(textAt(14, 33, 13), "No more move."); });
    headless::key(" ");
    headless::settle();
    headless::call([] { EXPECT_TRUE(session().game.state.progress.gameOver); });
    saysNoSolution("stuck");
    // Two tiles, one jump: solved.
    board({"0110"});
    headless::settle();
    clickCell({2, 1});
    clickCell({4, 1});
    headless::settle();
    headless::call([] { EXPECT_EQ(textAt(14, 34, 11), "You did it!"); });
    headless::key(" ");
    headless::settle();
    std::vector<uint8_t> before;
    bool ended = false;
    headless::call([&] { before = screen(); });
    headless::key("T");
    headless::call([&] {
        EXPECT_EQ(session().game.state.position.tileCount, 1);
        EXPECT_TRUE(screen() == before) << "the key drew something on a solved game";
        EXPECT_EQ(markedCells().size(), 0u);
        ended = true;
    });
    testing::runScript();
    EXPECT_TRUE(ended);
}

// With no answer known, T waits for the search on every core and shows
// the move at once: no message to close first.
TEST_F(Hint, TheKeyWaitsForTheAnswer) {
    session().hintBudget.thinkNodes = 0;
    board(kTrapBoard);
    headless::settle();
    headless::key("T");
    headless::call([] {
        const Cell to = checkHintMarks();
        EXPECT_EQ(textAt(14, 34, 12), std::string(12, ' ')) << "a message over the board";
        Game next = session().game;
        applyMove(next, session().view.selectedCell, to);
        EXPECT_TRUE(solvableByRules(next));
    });
    testing::runScript();
}

TEST_F(Hint, TheMarksOutlastARedrawAndGoWithTheSelection) {
    fs::copy_file(fs::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP", dir / "VORENDAL.HLP");
    board(kTrapBoard);
    headless::settle();
    Cell to{0, 0};
    size_t landings = 0;
    headless::key("T");
    headless::call([&] { to = checkHintMarks(); });
    // The help viewer draws the game screen anew when it closes.
    headless::key("?");
    headless::call([] { EXPECT_EQ(textAt(3, 34, 13), "Vorendal Help"); });
    headless::key("\x1b");
    headless::call([&] {
        EXPECT_EQ(checkHintMarks(), to);
        // Deselected and selected again by clicks: an ordinary selection.
        const Cell from = session().view.selectedCell;
        clickCell(from);
        headless::call([&, from] {
            EXPECT_EQ(markedCells().size(), 0u);
            clickCell(from);
            headless::call([&, from] {
                for (const auto& [a, b] : testing::legalMoves(session().game)) landings += a == from;
                EXPECT_EQ(markedCells().size(), 1 + landings);
            });
        });
    });
    testing::runScript();
    EXPECT_FALSE(to == (Cell{0, 0}));
    EXPECT_GE(landings, 2u);
}

// The colour limit is part of the position: the same cells under another
// limit are searched afresh, and a known line of moves is kept only under
// the limit it was found with.
TEST_F(Hint, TheSameCellsUnderAnotherColourLimitAreANewSearch) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int firstLimit, secondLimit;
        bool afterHint;  // the second board holds the cells after the hinted move
    } cases[] = {
        {"grey admitted, then not", kGreyWay, 7, 6, false},
        {"grey not admitted, then admitted", kGreyWay, 6, 7, false},
        {"after the hinted move, grey no longer admitted", kGreyFirst, 7, 6, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) freshRun();
        first = false;
        board(c.rows, kHex, c.firstLimit);
        headless::settle();
        headless::key("T");
        headless::call([&] {
            expectTheRightAnswer("first limit");
            std::vector<std::string> rows = c.rows;
            if (c.afterHint) {
                Game next = session().game;
                applyMove(next, session().view.selectedCell, checkHintMarks());
                rows = rowsOf(next);
            }
            // The answer under the first limit would be wrong under the second.
            ASSERT_NE(solvableByRules(testing::drawnBoard(rows, kHex, c.firstLimit)),
                      solvableByRules(testing::drawnBoard(rows, kHex, c.secondLimit)));
            // The key at once: the first idle pass on the new board has to
            // leave the old line behind; a small board is decided there.
            board(rows, kHex, c.secondLimit);
            headless::key("T");
            headless::call([] { expectTheRightAnswer("second limit"); });
        });
        testing::runScript();
    }
}

}  // namespace
}  // namespace vorendal
