// The game screen's menus and keys: undo and redo, Show All Move, new
// games, leaving, and the save question that guards it.
#include <gtest/gtest.h>

#include <fstream>

#include "app/dispatcher.h"
#include "app/startup.h"
#include "app/session.h"
#include "display/board_view.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::textAt;
using testing::textColourAt;

// Three pairs on a square row: each left tile can jump its neighbour.
const std::vector<std::string> kThreePairs = {".110110110"};

class Commands : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
        testing::continuePastTitle();
    }
    static void board(std::vector<std::string> rows, int hex = 0) {
        headless::call([=] { testing::installBoard(hex, rows); });
    }
    static void clickCell(int col, int row, int hex = 0) {
        const auto p = testing::cellCentre(hex, {col, row});
        headless::click(p.x, p.y);
    }
    static void jump(int fromCol, int toCol) {
        clickCell(fromCol, 1);
        clickCell(toCol, 1);
    }
    // The y of item k in an open pull-down.
    static int itemY(int k) { return 16 * k + 90; }
};

TEST_F(Commands, MoveMenuUndoAndGreyItems) {
    board(kThreePairs);
    headless::click(200, 70);  // "  Move" with nothing to undo
    headless::call([] {
        EXPECT_EQ(textColourAt(7, 24), 8);
        EXPECT_EQ(textColourAt(8, 24), 8);
    });
    headless::click(200, itemY(1));  // the grey "Undo" does nothing
    jump(2, 4);
    headless::click(200, 70);
    headless::call([] {
        EXPECT_EQ(textColourAt(7, 24), 15);  // Undo
        EXPECT_EQ(textColourAt(8, 24), 8);   // Redo
    });
    headless::click(200, itemY(1));
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(session().game.board.at(2, 1), 1);
        EXPECT_EQ(session().game.board.at(3, 1), 1);
        EXPECT_EQ(session().game.board.at(4, 1), 0);
        EXPECT_EQ(session().game.history.redoCount, 1);
        EXPECT_TRUE(session().game.state.file.gameChanged);
    });
    testing::runScript();
}

TEST_F(Commands, AHandMadeRedoKeepsTheOtherUndoneMoves) {
    board(kThreePairs);
    jump(2, 4);
    jump(5, 7);
    jump(8, 10);
    headless::arrow(kUp);  // Undo All
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.history.redoCount, 3);
        EXPECT_EQ(session().game.state.position.tileCount, 6);
    });
    jump(2, 4);  // the first move again: a redo
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.history.redoCount, 2);
        EXPECT_EQ(session().game.history.historyCount, 1);
    });
    jump(8, 10);  // not the next redo: the undone moves are gone
    headless::click(200, 70);
    headless::call([] {
        EXPECT_EQ(session().game.history.redoCount, 0);
        EXPECT_EQ(textColourAt(8, 24), 8);
    });
    headless::key(" ");
    testing::runScript();
}

TEST_F(Commands, APressStopsUndoAll) {
    board(kThreePairs);
    jump(2, 4);
    jump(5, 7);
    jump(8, 10);
    headless::arrow(kUp);
    headless::press(600, 450);  // during the run
    headless::release(600, 450);
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.history.historyCount, 2);
        EXPECT_EQ(session().game.history.redoCount, 1);
    });
    testing::runScript();
}

TEST_F(Commands, ArrowKeysWithNothingToDoAndOtherKeys) {
    board(kThreePairs);
    headless::arrow(kLeft);
    headless::arrow(kRight);
    headless::type("q");
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_FALSE(session().game.state.file.gameChanged);
    });
    testing::runScript();
}

TEST_F(Commands, ShowAllMoveTogglesAndCarriesACheckMark) {
    board(kThreePairs);
    clickCell(2, 1);  // a selection first: Show All Move replaces it
    headless::type("a");
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().view.markState, 2);
        EXPECT_EQ(session().view.markMap[1][2], 2);
        EXPECT_EQ(session().view.markMap[1][5], 2);
        EXPECT_EQ(session().view.markMap[1][4], 0) << "the landing cell is no longer marked";
        // All but the tile with no cell beyond its neighbour.
        EXPECT_EQ(session().game.state.position.possibleCount, 5);
        EXPECT_EQ(textAt(16, 67, 5), "   5 ");
    });
    headless::click(400, 70);
    headless::call([] { EXPECT_EQ(textAt(7, 46, 1), "\xfb"); });
    headless::click(400, itemY(1));  // Show All Move again: off
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().view.markState, 0);
        EXPECT_EQ(session().view.markMap[1][2], 0);
    });
    headless::type("A");
    clickCell(2, 1);  // a click on the board takes the marks away first
    headless::call([] {
        EXPECT_EQ(session().view.markState, 1);
        EXPECT_EQ(session().view.markMap[1][5], 0);
    });
    testing::runScript();
}

TEST_F(Commands, HighScoreIsGreyOnACustomBoard) {
    board(kThreePairs);
    headless::click(400, 70);
    headless::call([] { EXPECT_EQ(textColourAt(9, 48), 8); });
    headless::key(" ");
    testing::runScript();
}

TEST_F(Commands, NewStartsAFreshGameOnTheSameBoard) {
    headless::settle();
    headless::call([] { setBuiltInBoard(session().game.state.setup, 16); });
    headless::type("n");
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.position.hexGrid, 0);
        EXPECT_EQ(session().game.state.position.tileCount, 96);
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(textAt(8, 67, 5), "  96 ");
    });
    testing::runScript();
}

TEST_F(Commands, EscapeAndTheMenuExitEndTheProgram) {
    headless::key("\x1b");
    testing::runToExit();

    headless::reset();
    resetSession();
    testing::continuePastTitle();
    headless::click(100, 70);
    headless::click(100, itemY(12));  // "Exit"
    testing::runToExit();
}

TEST_F(Commands, ClosingAChangedGameAsksFirstWhenThePreferencesSaySo) {
    std::ofstream("VORENDAL.PRF") << " 6             1             1             3 \r\n";
    board(kThreePairs);
    headless::closeWindow();  // unchanged: no question
    testing::runToExit();

    headless::reset();
    resetSession();
    testing::continuePastTitle();
    board(kThreePairs);
    jump(2, 4);
    headless::closeWindow();
    headless::call([] {
        EXPECT_EQ(textAt(14, 24, 35), "Do you want to save before procede?");
    });
    headless::key("\x1b");  // " Cancel ": the game goes on
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 1);
        EXPECT_NE(textAt(14, 24, 35), "Do you want to save before procede?");
    });
    headless::closeWindow();
    headless::click(300, 260);  // "   No   "
    testing::runToExit();
}

bool question() { return textAt(14, 24, 35) == "Do you want to save before procede?"; }

// A saved game taken back or made again is changed once more: New and
// Exit ask first.
TEST_F(Commands, AnUndoOrRedoAfterASaveIsAskedAbout) {
    std::ofstream("VORENDAL.PRF") << testing::kAskingPreferences;
    board(kThreePairs);
    jump(2, 4);
    jump(5, 7);
    headless::arrow(kLeft);  // something to redo
    headless::type("v");
    headless::type("kept\r");
    struct Case {
        const char* name;
        char arrow;
        int moves;  // after it
    } cases[] = {{"Undo", kLeft, 0}, {"Redo", kRight, 1}, {"Redo All", kDown, 2}, {"Undo All", kUp, 0}};
    for (const Case& c : cases) {
        headless::call([&] {
            EXPECT_FALSE(session().game.state.file.gameChanged) << c.name << ": saved";
            EXPECT_EQ(session().game.state.file.currentFileName, "kept.TGM") << c.name;
        });
        headless::arrow(c.arrow);
        headless::settle();
        headless::call([&] { EXPECT_EQ(session().game.state.progress.moveCount, c.moves) << c.name; });
        headless::type("n");
        headless::call([&] { EXPECT_TRUE(question()) << c.name << ", then New"; });
        headless::key("\x1b");  // " Cancel ": the game goes on
        headless::call([&] {
            EXPECT_FALSE(question()) << c.name;
            EXPECT_EQ(session().game.state.progress.moveCount, c.moves) << c.name;
        });
        headless::type("s");  // saved again under its name, no question
    }
    headless::arrow(kDown);
    headless::type("s");
    headless::call([] {
        EXPECT_FALSE(session().game.state.file.gameChanged);
        EXPECT_EQ(session().game.state.progress.moveCount, 2);
    });
    headless::arrow(kLeft);
    headless::key("\x1b");  // Exit
    headless::call([] { EXPECT_TRUE(question()) << "Undo, then Exit"; });
    headless::click(300, 260);  // "   No   "
    testing::runToExit();
}

// Closing the window ends as "Exit" from wherever the player is: an open
// pull-down closes, an open message box goes, then the question is asked.
TEST_F(Commands, ClosingWithAPullDownOpenAsksAndEnds) {
    std::ofstream("VORENDAL.PRF") << " 6             1             1             3 \r\n";
    board(kThreePairs);
    jump(2, 4);
    headless::click(200, 70);  // "  Move" open
    headless::call([] { EXPECT_EQ(textAt(7, 24, 4), "Undo"); });
    headless::closeWindow();
    headless::call([] {
        EXPECT_EQ(textAt(14, 24, 35), "Do you want to save before procede?");
        EXPECT_NE(textAt(7, 24, 4), "Undo") << "the pull-down is closed";
    });
    headless::click(300, 260);  // "   No   "
    testing::runToExit();
}

TEST_F(Commands, ClosingWithAMessageOpenEnds) {
    board({".101"});  // stuck: "No more move."
    headless::settle();
    headless::call([] { EXPECT_EQ(textAt(14, 33, 13), "No more move."); });
    headless::closeWindow();
    testing::runToExit();
}

TEST_F(Commands, TheClockRunsAcrossMidnight) {
    headless::reset(86380);
    resetSession();
    testing::continuePastTitle();
    board(kThreePairs);
    headless::setTime(86399);
    headless::settle();
    headless::call([] { EXPECT_EQ(textAt(24, 68, 5), "00:19"); });
    headless::setTime(15);
    headless::settle();
    headless::call([] { EXPECT_EQ(textAt(24, 68, 5), "00:35"); });
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
