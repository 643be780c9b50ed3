// Solvable deals on the game screen: a new game on a built-in board whose
// way down the hint knows from the first move, the wait while it is
// dealt, the deal made ahead, and the deal as the set-up rules make it
// when the player turns them off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/hint.h"
#include "app/session.h"
#include "display/board_view.h"
#include "files/preferences.h"
#include "files/ready_deals.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/model/played_games.h"
#include "tests/support/file_cases.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

using testing::textAt;

// Board 7's preview on the main menu.
constexpr int kBoard7X = 165, kBoard7Y = 140;

class SolvableDeals : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
        session().solvableDealsByDefault = true;
        // "Rainbow" "Harder".
        testing::writeBytes(kPreferencesFile, " 6 0 1 5 \r\n");
    }
    // The main menu's "New" on board 7.
    static void newGameOnBoard7() {
        headless::key(" ");
        headless::click(kBoard7X, kBoard7Y);
        headless::settle();
    }
    static void clickCell(Cell c) {
        const auto p = testing::cellCentre(session().game.state.position.hexGrid, c);
        headless::click(p.x, p.y);
    }
    // The landing cell of the hint's marks; the tile's cell when none.
    static Cell hintLanding() {
        const BoardView& v = session().view;
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardCols; ++c)
                if (v.markMap[r][c] != 0 && !(Cell{c, r} == v.selectedCell)) return {c, r};
        return v.selectedCell;
    }
};

// Nothing thinks and a press of T visits nothing: every answer comes from
// the way down found when the board was dealt, T by T to one tile, on a
// hexagonal board of each size and a square one.
TEST_F(SolvableDeals, TheHintKnowsTheWayFromTheFirstMoveToTheLastTile) {
    for (const int board : {1, 5, 16, 7}) {
        SCOPED_TRACE(::testing::Message() << "board " << board);
        if (board != 1) {
            headless::reset();
            resetSession();
        }
        HintBudget& b = session().hintBudget;
        b.windowCpu = 0;
        b.pressNodes = 0;
        headless::key(" ");
        headless::click(100 * ((board - 1) / 5) + 50, 80 * ((board - 1) % 5) + 30);
        headless::settle();
        int moves = 0;
        bool solved = false, knownAtOnce = false;
        std::function<void()> round = [&] {
            const Game& g = session().game;
            if (g.state.position.tileCount == 1) {
                solved = textAt(14, 34, 11) == "You did it!";
                headless::key(" ");
                return;
            }
            headless::key("T");
            headless::call([&] {
                ASSERT_EQ(session().view.markState, kSelection) << "no move shown after " << moves << " moves";
                const Cell to = hintLanding();
                ASSERT_FALSE(to == session().view.selectedCell);
                clickCell(to);
                headless::settle();
                headless::call([&] {
                    ++moves;
                    ASSERT_EQ(session().game.history.historyCount, moves) << "the hint's move not made";
                    if (moves < 300 && !::testing::Test::HasFailure()) round();
                });
            });
        };
        headless::call([&] {
            const Game& g = session().game;
            EXPECT_EQ(g.state.setup.boardNumber, board);
            EXPECT_EQ(g.state.setup.gameLevel, 5);
            knownAtOnce = knownSolvable(session().hintSearch.record, g.board, g.state.position.hexGrid,
                                        g.state.position.colourLimit);
            round();
        });
        testing::runScript();
        EXPECT_TRUE(knownAtOnce) << "the deal is not known solvable";
        EXPECT_TRUE(solved) << moves << " moves, " << textAt(14, 26, 28);
        EXPECT_EQ(session().game.state.position.tileCount, 1);
        EXPECT_EQ(moves, session().game.history.historyCount);
    }
}

// Without solvable deals the board is coloured once, by the set-up rules,
// from the time of day: nothing known about it.
TEST_F(SolvableDeals, OffTheBoardIsDealtAsTheRulesSay) {
    testing::writeBytes(kOptionsFile, "SolvableDeals=0\r\n");
    newGameOnBoard7();
    bool same = false, unknown = false;
    headless::call([&] {
        const Game& g = session().game;
        same = g.board == testing::newGame(7, 6, 5, platform::timeOfDay()).board;
        unknown = session().hintSearch.record.positions.empty();
    });
    headless::key("x");
    testing::runToExit();
    EXPECT_TRUE(same);
    EXPECT_TRUE(unknown);
}

// A wait for a deal says so after a moment; Escape goes back to the main
// menu, with no game behind it; a close ends the program.
TEST_F(SolvableDeals, TheWaitSaysSoAndEscapeOrACloseLeaveIt) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        if (!escape) {
            headless::reset();
            resetSession();
        }
        session().dealBudget.tryNodes = 1;  // never dealt
        session().dealBudget.mostColourings = 1 << 30;
        std::string before, after, menu;
        headless::key(" ");
        headless::click(50, 30);  // board 1
        headless::call([&] { before = textAt(14, 26, 28); });
        headless::advance(0.5);
        headless::call([&] { after = textAt(14, 26, 28); });
        if (escape) {
            headless::key("\x1b");
            headless::call([&] { menu = textAt(28, 7, 4); });
            headless::key("x");
        } else {
            headless::closeWindow();
        }
        testing::runToExit();
        if (escape) {
            EXPECT_EQ(menu, "Exit");
            EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::none);
        }
        EXPECT_EQ(before, std::string(28, ' '));
        EXPECT_EQ(after, "         Dealing...         ");
    }
}

// A deal made ahead is the board the next game on its board gets, taken
// out of the file; the hint knows its way at once.
TEST_F(SolvableDeals, AReadyDealIsTakenAtOnce) {
    ReadyDeal ready = testing::dealOn(7);
    ASSERT_TRUE(writeReadyDeals({ready}));
    newGameOnBoard7();
    bool same = false, known = false;
    headless::call([&] {
        const Game& g = session().game;
        same = g.board == ready.board && g.state.setup.colourShift == ready.colourShift;
        known = knownSolvable(session().hintSearch.record, g.board, g.state.position.hexGrid,
                              g.state.position.colourLimit);
    });
    headless::key("x");
    testing::runToExit();
    EXPECT_TRUE(same);
    EXPECT_TRUE(known);
    EXPECT_TRUE(loadReadyDeals().empty());
}

// With the thinking left over, deals are made ahead for the setting of new
// games and kept in the file, each one fit to play.
TEST_F(SolvableDeals, DealsAreMadeAheadOnTheMainMenu) {
    session().hintBudget.dealsAhead = true;
    // The thinking in the menu's idle passes: each step below follows one.
    session().hintBudget.onThread = false;
    testing::writeBytes(kPreferencesFile, " 3 0 1 1 \r\n");  // "2 Primary"
    headless::key(" ");
    constexpr int kMostPasses = 20000;
    int passes = 0;
    size_t made = 0;
    std::function<void()> look = [&] {
        made = loadReadyDeals().size();
        if (made < 2 && ++passes < kMostPasses) return headless::call(look);
        headless::key("x");
    };
    headless::call(look);
    testing::runScript();
    ASSERT_GE(made, 2u) << "deals made ahead in " << passes << " idle passes of the main menu";
    const std::vector<ReadyDeal> deals = loadReadyDeals();
    ASSERT_GE(deals.size(), 2u);
    for (const ReadyDeal& d : deals) {
        EXPECT_EQ(d.colourCount, 3);
        EXPECT_EQ(d.level, 1);
        EXPECT_TRUE(gameOfDeal(d).has_value());
    }
}

// A deal that takes too long: after 8 s the colouring in hand is played,
// dealt by the set-up rules, nothing known of it.
TEST_F(SolvableDeals, TheLongestWaitPlaysTheColouringInHand) {
    session().dealBudget.tryNodes = 1;
    session().dealBudget.mostColourings = 1 << 30;
    headless::key(" ");
    headless::click(kBoard7X, kBoard7Y);
    headless::advance(7.5);
    bool waiting = false, played = false;
    headless::call([&] { waiting = textAt(14, 26, 28) == "         Dealing...         "; });
    headless::advance(1);
    headless::settle();
    headless::call([&] {
        const Game& g = session().game;
        played = g.state.setup.boardNumber == 7 && textAt(12, 67, 5) == "   0 " && isTile(g.board.at(g.tiles.head));
        EXPECT_TRUE(session().hintSearch.record.positions.empty());
    });
    headless::key("x");
    testing::runToExit();
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(played);
}

}  // namespace
}  // namespace vorendal
