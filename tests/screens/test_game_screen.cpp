// The game played through its screens: clicks and keys in, pixels and
// text out, as a player would see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/board_moves.h"
#include "app/dispatcher.h"
#include "app/startup.h"
#include "app/session.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "model/clock.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;

// Fixture for playing whole games through the screen. A test first queues its clicks, keys and
// checks, and nothing is played until runScript() or run(). Lambdas given to headless::call run in
// the middle of the game, at their place in the queue, so locals they capture by reference must
// live until the run is over. Text positions are given as row, column, length; cells as column,
// row.
class GameScreen : public testing::PlayTest {
protected:
    static void clickCell(int col, int row) {
        const auto p = testing::cellCentre(session().game.state.position.hexGrid, {col, row});
        headless::click(p.x, p.y);
    }
    // Clicks on a cell of the board whose grid is known when scripting.
    static void clickCellOn(int hex, int col, int row) {
        // The grid is passed in because this line works out the pixel while the script is still
        // being queued, before the game has set up its board. The number must match the one given
        // to play(): 1 for the boards made with play(1, ...), 0 for play(0, ...).
        const auto p = testing::cellCentre(hex, {col, row});
        headless::click(p.x, p.y);
    }
    // Runs until the script is done; the exit status.
    static int run() { return runProgram(); }

    // Whether the 32 x 32 picture of the cell is the picture of `code`.
    static bool cellShows(Cell c, int code) {
        // The corners are inclusive, so p.x + 31 and p.y + 31 give 32 pixels each way. Pictures
        // lie one after another in tilePictures, the one for `code` starting at code *
        // kPictureStride; code 0, the empty cell, has one too, which lets the jump test check that
        // a jumped tile is gone from the screen.
        const Pixel p = cellToPixel(session().game.state.position.hexGrid, c);
        std::array<uint16_t, 258> shown{};
        captureBlock(p.x, p.y, p.x + 31, p.y + 31, shown);
        for (int w = 0; w < 258; ++w)
            if (shown[w] != tilePictures[code * kPictureStride + w]) return false;
        return true;
    }
};

TEST_F(GameScreen, StartsOnTheTitleThenBoardOneWithTheDefaults) {
    headless::call([] {
        EXPECT_EQ(textAt(2, 32, 19), "Welcome to VORENDAL");
        // Column 43 is the V of VORENDAL: the line starts at column 32 and "Welcome to " takes 11
        // places.
        EXPECT_EQ(testing::textColourAt(2, 43), 9);
        EXPECT_EQ(textAt(3, 34, 15), "DOS version 1.0");
        EXPECT_EQ(textAt(30, 33, 18), "Click to continue.");
        std::array<uint16_t, 258> shown{};
        captureBlock(150, 20, 181, 51, shown);
        // The tile on the title is picture 8, compared word by word with the loaded pictures, so
        // both its place and its drawing are checked.
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(),
                               tilePictures.begin() + 8 * kPictureStride));
        EXPECT_EQ(platform::frame().palette[2][1], 25);
    });
    testing::continuePastTitle();
    // Lets the game finish its idle work, the count of possible moves among it; possibleReady and
    // the number at row 16 are checked below and depend on that.
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.setup.boardNumber, 1);
        EXPECT_EQ(session().game.state.position.tileCount, 104);
        EXPECT_EQ(textAt(8, 67, 5), " 104 ");
        EXPECT_EQ(textAt(12, 67, 5), "   0 ");
        EXPECT_EQ(textAt(20, 68, 6), "Normal");
        EXPECT_EQ(textAt(24, 68, 5), "00:00");
        EXPECT_TRUE(session().game.state.position.possibleReady);
        // The colouring is random, so the number of possible moves differs from run to run. The
        // screen is compared with the game's own count instead of a fixed number; the tile count,
        // 104, comes from the level and can be fixed.
        EXPECT_EQ(textAt(16, 67, 5), numberField(session().game.state.position.possibleCount));
        Board level;
        loadLevel(level, 1);
        for (int r = 1; r <= 9; ++r)
            for (int c = session().game.board.first(r); c <= session().game.board.last(r); ++c) {
                const int code = session().game.board.at(c, r);
                EXPECT_TRUE(code >= 1 && code <= 6) << c << "," << r;
                // A 9 in the level file marks a corner. The tile dealt there must have an odd
                // code, so 1, 3 or 5, while other cells may hold any of 1 to 6.
                if (level.at(c, r) == 9) {
                    EXPECT_EQ(code % 2, 1) << "corner " << c << "," << r;
                }
                EXPECT_TRUE(cellShows({c, r}, code)) << c << "," << r;
            }
    });
    testing::runScript();
}

TEST_F(GameScreen, FatalStartsPrintTheirMessage) {
    struct Case {
        const char* name;
        std::function<void()> machine;
        const char* message;
    } cases[] = {
        {"no mouse", [] { headless::setMousePresent(false); }, "Vorendal requires VGA and mouse.\n"},
        {"no display", [] { headless::setDisplayAvailable(false); },
         "Vorendal requires VGA and mouse.\n"},
        {"no pictures", [] { std::filesystem::remove("VORENDAL.PIC"); },
         "Can't find VORENDAL.PIC file.\n"},
        {"short pictures",
         [] {
             // The file is there but holds too few numbers, and must be refused with the same
             // message as a missing one.
             std::string s;
             for (int i = 0; i < 2570; ++i) s += "0\r\n";
             std::ofstream("VORENDAL.PIC", std::ios::binary) << s;
         },
         "Can't find VORENDAL.PIC file.\n"},
    };
    for (const Case& c : cases) {
        restart();
        // The fault is put in after restart() and before run(), so that each start meets just its
        // own fault.
        c.machine();
        ::testing::internal::CaptureStdout();
        // run() is used here instead of testing::runScript() because the exit status, 1, is part
        // of what is checked.
        EXPECT_EQ(run(), 1) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.message) << c.name;
        // A start that fails must leave no VORENDAL.PRF behind.
        EXPECT_FALSE(std::filesystem::exists("VORENDAL.PRF"));
    }
}

TEST_F(GameScreen, JumpsThroughTheColourTables) {
    // One row: the moving tile, the jumped tile, the landing cell.
    struct Case {
        // In a row '.' is no cell and '0' an empty one, so the moving tile is in column 2, the
        // jumped one in 3 and the landing cell is 4. `limit` is the highest code allowed: red onto
        // green makes grey, 7, which is refused at 6 and allowed at 7. For ".135" the yellow tile
        // goes, red and blue join into 6, and three tiles become one. `over` and `to` are checked
        // for legal jumps only.
        const char* name;
        std::string row;
        int limit;
        bool legal;
        int over, to;  // codes afterwards
        int tiles;     // tile count afterwards
    } cases[] = {
        {"red over red into a hole", ".110", 6, true, 0, 1, 1},
        {"red over yellow onto blue", ".135", 6, true, 0, 6, 1},
        {"red over yellow onto green, no grey", ".134", 6, false, 3, 4, 3},
        {"red over yellow onto green, grey", ".134", 7, true, 0, 7, 1},
        {"orange jumped by red", ".120", 6, true, 3, 1, 2},
        {"red over orange onto red", ".121", 6, true, 3, 1, 2},
        {"grey jumped by green", ".470", 7, true, 1, 4, 2},
        {"over an empty cell", ".101", 6, false, 0, 1, 2},
    };
    for (const Case& c : cases) {
        restart();
        // The empty first row puts the case in row 2 of the board.
        play(1, {"....", c.row}, c.limit);
        clickCellOn(1, 2, 2);
        headless::call([&] {
            // Selecting the tile already marks its landing cell, before the second click. The map
            // is indexed row first, so [2][4] is the cell that board.at(4, 2) names.
            EXPECT_EQ(session().view.markMap[2][4], c.legal ? 1 : 0) << c.name;
            EXPECT_EQ(session().view.markMap[2][2], 1) << c.name;
        });
        clickCellOn(1, 4, 2);
        headless::settle();
        headless::call([&] {
            if (c.legal) {
                EXPECT_EQ(session().game.board.at(2, 2), 0) << c.name;
                EXPECT_EQ(session().game.board.at(3, 2), c.over) << c.name;
                EXPECT_EQ(session().game.board.at(4, 2), c.to) << c.name;
                EXPECT_EQ(session().game.state.progress.moveCount, 1) << c.name;
                EXPECT_TRUE(cellShows({3, 2}, c.over)) << c.name;
                EXPECT_TRUE(cellShows({4, 2}, c.to)) << c.name;
            } else {
                // A refused jump counts no move, and the tile count checked below is still that of
                // the starting row.
                EXPECT_EQ(session().game.state.progress.moveCount, 0) << c.name;
            }
            EXPECT_EQ(session().game.state.position.tileCount, c.tiles) << c.name;
            EXPECT_EQ(textAt(8, 67, 5), numberField(c.tiles)) << c.name;
        });
        SCOPED_TRACE(c.name);
        testing::runScript();
    }
}

TEST_F(GameScreen, SelectingDeselectingAndSwitching) {
    // Not stuck: the lower pair can still move.
    play(0, {".101", ".1100"});
    clickCellOn(0, 2, 1);
    headless::call([] {
        EXPECT_EQ(session().view.markState, 1);
        EXPECT_EQ(session().view.markMap[1][2], 1);
    });
    clickCellOn(0, 2, 1);  // the selected tile again: deselect
    headless::call([] {
        EXPECT_EQ(session().view.markState, 0);
        EXPECT_EQ(session().view.markMap[1][2], 0);
    });
    clickCellOn(0, 2, 1);
    // Another tile, with the right button: any button is the button.
    const auto p = testing::cellCentre(0, {4, 1});
    // One click is enough to switch: the old tile loses its mark and the new one is selected,
    // without deselecting in between.
    headless::click(p.x, p.y, 2);
    headless::call([] {
        EXPECT_EQ(session().view.markState, 1);
        EXPECT_EQ(session().view.selectedCell, (Cell{4, 1}));
        EXPECT_EQ(session().view.markMap[1][2], 0);
    });
    // The middle button on an empty cell that is not a landing cell: nothing.
    const auto empty = testing::cellCentre(0, {5, 2});
    headless::click(empty.x, empty.y, 4);
    headless::call([] { EXPECT_EQ(session().view.selectedCell, (Cell{4, 1})); });
    headless::click(600, 300);  // beside the board
    headless::call([] { EXPECT_EQ(session().view.markState, 1); });
    testing::runScript();
}

TEST_F(GameScreen, AClickRightOfAHexRowIsIgnored) {
    // Nine rows, so that row 9 has a tile of its own. If either click were taken for a cell with a
    // tile, markState would no longer be 0.
    play(1, {"....", ".110", "", "", "", "", "", "", ".1"});
    // Far right on row 9 the computed column is 20, the row's own data.
    ASSERT_EQ(pixelToCell(1, 630, 358).col, 20);
    headless::click(630, 358);
    headless::click(380, 133);  // column 10 of row 2, beyond its last cell
    headless::call([] { EXPECT_EQ(session().view.markState, 0); });
    testing::runScript();
}

TEST_F(GameScreen, SolvingStopsTheClockAndSaysSo) {
    play(1, {"....", ".110"});
    headless::advance(5);
    clickCellOn(1, 2, 2);
    clickCellOn(1, 4, 2);
    // Set from inside the script and checked after the run, so the test also fails if the box was
    // not up when the script looked for it.
    bool said = false;
    headless::call([&] {
        said = textAt(14, 34, 11) == "You did it!";
        EXPECT_EQ(textAt(16, 67, 5), "   0 ");
    });
    headless::click(10, 10);  // dismisses the box
    // Thirty seconds pass after the end, yet the clock must still read 00:05, the time of the
    // solving move.
    headless::advance(30);
    headless::settle();
    headless::call([] {
        EXPECT_TRUE(session().game.state.progress.gameOver);
        EXPECT_EQ(textAt(24, 68, 5), "00:05");
        EXPECT_EQ(session().game.state.progress.bestMoves, 1);
    });
    testing::runScript();
    EXPECT_TRUE(said);
}

TEST_F(GameScreen, AStuckGameFallsBackToTheLastMoveTime) {
    // Red jumps yellow from column 2 to 4 and the yellow tile goes. What is left is a tile in
    // column 4 and one in column 6 with no cell between them, so two tiles remain and neither can
    // jump.
    play(1, {"....", ".130.1"});
    headless::advance(3);
    clickCellOn(1, 2, 2);
    clickCellOn(1, 4, 2);
    headless::settle();  // the count completes, then the message opens
    bool said = false;
    headless::call([&] { said = textAt(14, 33, 13) == "No more move."; });
    headless::key(" ");
    headless::advance(20);
    headless::settle();
    headless::call([] {
        EXPECT_TRUE(session().game.state.progress.gameOver);
        EXPECT_EQ(textAt(24, 68, 5), "00:03");
        EXPECT_EQ(textAt(16, 67, 6), "   0  ");
    });
    testing::runScript();
    EXPECT_TRUE(said);
}

TEST_F(GameScreen, UndoResumesAnEndedGameWithoutThePause) {
    play(1, {"....", ".130.1"});
    headless::advance(3);
    clickCellOn(1, 2, 2);
    clickCellOn(1, 4, 2);
    headless::settle();
    headless::key(" ");  // "No more move." dismissed
    headless::advance(100);
    // Left is Undo. The clock had stopped at 3 s, and the 100 s spent after the end must not
    // count: with the 2 s after the undo it reads 00:05, not 01:45.
    headless::arrow(kLeft);
    headless::advance(2);
    headless::settle();
    headless::call([] {
        EXPECT_FALSE(session().game.state.progress.gameOver);
        EXPECT_EQ(session().game.state.position.tileCount, 3);
        EXPECT_EQ(session().game.board.at(3, 2), 3);
        EXPECT_EQ(textAt(24, 68, 5), "00:05");
    });
    testing::runScript();
}

// Undo All and Redo All read one after the other, with no idle pass
// between: the game ends again at the time it stood at, the pause after
// the first end not counted, and it shows that time once redrawn.
TEST_F(GameScreen, TheClockNeverGoesBackOverAnUndoAndRedo) {
    // Help is opened near the end of this test and needs its text beside the game; the copy comes
    // from the directory that holds the pictures.
    std::filesystem::copy_file(std::filesystem::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP",
                               "VORENDAL.HLP");
    play(1, {"....", ".110"});
    headless::advance(5);
    clickCellOn(1, 2, 2);
    clickCellOn(1, 4, 2);
    bool said = false;
    headless::call([&] { said = textAt(14, 34, 11) == "You did it!"; });
    headless::key(" ");
    headless::advance(30);
    headless::settle();
    headless::arrow(kUp);    // Undo All: the Redo All below comes while it shows its step
    headless::arrow(kDown);  // Redo All
    headless::settle();
    // -1 is no possible count, so a check that did not run cannot pass for a redone move.
    int redone = -1;
    headless::call([&] {
        redone = session().game.history.historyCount;
        EXPECT_TRUE(session().game.state.progress.gameOver);
        // The move was made at 5 s and 30 s went by after it; a clock that counted the pause would
        // give 35.
        EXPECT_DOUBLE_EQ(playingTime(session().game.state.clock), 5.0);
    });
    headless::key("?");  // Help, and back: the screen drawn anew
    headless::key("\x1b");
    headless::settle();
    std::string shown;
    headless::call([&] { shown = textAt(24, 68, 5); });
    testing::runScript();
    EXPECT_TRUE(said);
    EXPECT_EQ(redone, 1);
    EXPECT_EQ(shown, "00:05");
}

TEST_F(GameScreen, BetterSolutionOnlyForFewerMoves) {
    struct Case {
        // Against a best of 5, three moves is better and becomes the new best. Five only equals it
        // and seven is worse, so both leave 5 and must not show the message.
        int moves;
        const char* message;
    } cases[] = {{3, "Better Solution."}, {5, ""}, {7, ""}};
    for (const Case& c : cases) {
        restart();
        testing::continuePastTitle();
        std::string said;
        headless::call([&] {
            // A single tile is a solved position, so the game ends by itself once this call
            // returns. The counts are set in the same call, as no move is played and the game must
            // find them when it ends.
            testing::installBoard(1, {"....", ".1"});
            // Solved before in 5 moves; this solution took c.moves.
            session().game.state.progress.solvedBefore = true;
            session().game.state.progress.bestMoves = 5;
            session().game.state.progress.moveCount = c.moves;
        });
        headless::call([&] { said = textAt(14, 32, 16); });
        headless::key(" ");
        headless::settle();
        headless::call([&] {
            EXPECT_TRUE(session().game.state.progress.gameOver);
            EXPECT_EQ(session().game.state.progress.bestMoves, std::min(c.moves, 5));
        });
        testing::runScript();
        // Only whether this message appeared is compared; in the other two cases `said` holds
        // whatever text stands at that place.
        EXPECT_EQ(said == "Better Solution.", std::string(c.message) == "Better Solution.") << c.moves;
    }
}

TEST_F(GameScreen, UndoAllThenRedoAllGivesTheSameBoard) {
    testing::continuePastTitle();
    headless::settle();
    // Static, so that the lambdas without captures can share them across the script.
    static Board before, after;
    // Three legal moves found on the random board, made by the rules'
    // own scan so the script does not depend on the colouring.
    headless::call([] {
        before = session().game.board;
        for (int m = 0; m < 3; ++m) {
            const auto jump = firstLegalJump(session().game);
            // An ASSERT in a lambda leaves only the lambda: the rest of the script still runs, and
            // the test is marked as failed.
            ASSERT_TRUE(jump.has_value());
            performMove(session().game, jump->from, jump->to);
        }
        after = session().game.board;
        EXPECT_EQ(session().game.history.historyCount, 3);
    });
    headless::arrow(kUp);  // Undo All
    // Undo All is left to finish before Redo All is pressed, so that each is checked at rest; the
    // clock test above sends the two keys with no pause between them.
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.board, before);
        // The three undone moves are now waiting to be redone. Redo All must use them all up and
        // bring back the board with the same codes in its cells.
        EXPECT_EQ(session().game.history.redoCount, 3);
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(textAt(12, 67, 5), "   0 ");
        EXPECT_EQ(session().game.state.position.tileCount, 104);
    });
    headless::arrow(kDown);  // Redo All
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.board, after);
        EXPECT_EQ(session().game.history.redoCount, 0);
        EXPECT_EQ(textAt(12, 67, 5), "   3 ");
    });
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
