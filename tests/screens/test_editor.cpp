// The board editor as a player meets it: entered from the main menu and
// from the game, cells toggled, the board commands and keys, the save
// question, saving and opening boards and playing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/game_screen.h"
#include "app/screens.h"
#include "app/session.h"
#include "display/board_view.h"
#include "editor/editor_screen.h"
#include "files/file_rules.h"
#include "files/game_file.h"
#include "model/board_edit.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::textAt;

// The full contents of the preferences file for tests in which the save question has to appear.
// askFirst() writes it in binary mode, so the \r\n reaches the disk exactly as spelled here.
constexpr const char* kAskFirst = " 6             1             1             3 \r\n";
// Compared character for character with the screen, and 35 characters long, the width that the
// textAt(14, 24, 35) calls read. Several tests expect this text to be absent, so if the drawn
// wording changed and this did not, those checks would pass even with the question on the screen.
constexpr const char* kQuestion = "Do you want to save before procede?";

using Pixels = std::vector<uint8_t>;

// Returns a copy of the frame, not a reference, so a picture taken at one point of the script can
// be compared with the screen after later drawing.
Pixels snapshot() {
    const auto& f = platform::frame();
    // The pixel rows are read as one run of bytes from the first pixel. sizeof counts bytes while
    // the pointer steps by pixels, so the end is right only as long as a pixel takes one byte.
    return Pixels(&f.pixels[0][0], &f.pixels[0][0] + sizeof f.pixels);
}

// A file's bytes as text; empty when it cannot be read.
std::string fileText(const std::string& name) { return readWholeFile(name, kLargestGameFile).value_or(""); }

// An editor board in editing form: every shape position 0 or 7.
void expectEditingForm(const Game& g) {
    const int hex = g.state.position.hexGrid;
    int tiles = 0;
    for (int r = 1; r <= rowCount(hex); ++r) {
        // In editing form a row's bounds span the whole shape, even where the row has no tiles. A
        // board in play has bounds drawn in to its tiles, which the Play test further down checks,
        // so this tells the two forms apart.
        EXPECT_EQ(g.board.first(r), shapeFirst(hex, r)) << "row " << r;
        EXPECT_EQ(g.board.last(r), shapeLast(hex, r)) << "row " << r;
        for (int c = shapeFirst(hex, r); c <= shapeLast(hex, r); ++c) {
            const int v = g.board.at(c, r);
            EXPECT_TRUE(v == 0 || v == 7) << c << "," << r << " holds " << v;
            // The comparison adds 1 for a tile and 0 for an empty cell, giving a count taken from
            // the cells themselves.
            tiles += v == 7;
        }
    }
    // The stored count is kept apart from the cells, so a command that changes cells without
    // updating it fails here.
    EXPECT_EQ(g.state.position.tileCount, tiles);
}

// Fixture whose input helpers only queue keys, clicks and checks. They take effect when
// runScript(), runToExit() or a direct call of a screen plays the queue, so the order of
// statements in a test is the order of the script. Checks on the running program therefore sit
// inside headless::call, while plain statements such as file writes happen at once, before any of
// the queue.
class Editor : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
    }
    // Writes the file at once and does not queue anything, so it is there before the script starts
    // the program. The unnamed stream closes at the end of the statement, which flushes the text
    // to disk.
    static void askFirst() { std::ofstream("VORENDAL.PRF", std::ios::binary) << kAskFirst; }
    // Past the title with a key, then "Edit Board" on the main menu.
    static void enterFromMenu() {
        headless::key(" ");
        headless::click(340, 440);
        headless::settle();
    }
    // Turns a cell into a pixel with the geometry of the grid named by hex. That must be the grid
    // in force when the click is played, not when it is queued; otherwise the click lands on
    // another cell or on none.
    static void clickCell(int col, int row, int hex = 0) {
        const auto p = testing::cellCentre(hex, {col, row});
        headless::click(p.x, p.y);
    }
    // Menu m of the editor's bar, item k of its pull-down.
    static void menu(int m, int k) {
        // The first click opens the pull-down and the second picks from it. Both numbers count
        // from 1: menu(3, 1) clicks the bar at x 308 and then the item at y 106.
        headless::click(96 * m + 20, 70);
        headless::click(96 * m + 20, 16 * k + 90);
    }
    // The screen is what a full redraw of the editor draws from the board.
    static void expectScreenShowsBoard() {
        // Takes the screen as the partial updates left it, redraws everything from the board and
        // compares. Whatever an update forgot to paint or to erase shows as a difference. The
        // redraw stays on the screen, so later checks start from a correct picture even after a
        // failure.
        headless::call([] {
            const Pixels before = snapshot();
            drawEditorScreen(session().menus, session().game, session().view);
            // Compared inside EXPECT_TRUE so that a failure prints the message and not a list of
            // pixel values.
            EXPECT_TRUE(before == snapshot()) << "the screen does not show the board";
            // The full redraw uses the same drawing code, so the comparison above would not notice
            // a number that is wrong in both pictures. Reading the text ties the panel to the
            // stored count.
            EXPECT_EQ(textAt(8, 67, 5), numberField(session().game.state.position.tileCount));
        });
    }
    // Builds the count as the panel shows it: right-aligned in four places with one blank after
    // it. 0 gives "   0 " and 96 gives "  96 ", five characters each, which is the width read from
    // the screen.
    static std::string numberField(int n) {
        std::string s = std::to_string(n);
        while (s.size() < 4) s.insert(s.begin(), ' ');
        return s + " ";
    }
    // Answers a name question that the step before it must have opened. Names are given without an
    // extension and the program adds it: "a" becomes a.BRD from the editor and "g1" becomes g1.TGM
    // from the game.
    static void typeName(const std::string& name) {
        headless::type(name);
        headless::key("\r");
        headless::settle();
    }
};

TEST_F(Editor, StraightAfterStartUpTheBoardIsAnEmptySquareOne) {
    enterFromMenu();
    headless::call([] {
        const GameState& s = session().game.state;
        EXPECT_EQ(s.position.hexGrid, 0);
        EXPECT_EQ(s.position.tileCount, 0);
        EXPECT_EQ(s.setup.boardKind, BoardKind::custom);
        EXPECT_FALSE(s.file.gameChanged);
        for (int r = 1; r <= 8; ++r) {
            EXPECT_EQ(session().game.board.first(r), 1);
            EXPECT_EQ(session().game.board.last(r), 12);
            for (int c = 1; c <= 12; ++c) EXPECT_EQ(session().game.board.at(c, r), 0) << c << "," << r;
            // 0 is an empty cell that can take a tile, kNoCell a place outside the shape. Column
            // 13 is the first one past the square grid's twelve.
            EXPECT_EQ(session().game.board.at(13, r), kNoCell);
        }
        // The board has storage for row 9 because the hexagonal grid uses it. Eighteen columns are
        // looked at, more than the twelve of the square grid, so that no cell is left over at
        // either side.
        for (int c = 0; c < 18; ++c) EXPECT_EQ(session().game.board.at(c, 9), kNoCell) << "no ninth row";
        EXPECT_EQ(textAt(7, 68, 4), "Tile");
        EXPECT_EQ(testing::textColourAt(7, 68), 7);
        EXPECT_EQ(textAt(8, 67, 5), "   0 ");
        EXPECT_EQ(textAt(5, 12, 6), "  Edit");
        EXPECT_EQ(textAt(5, 24, 6), " Board");
        EXPECT_EQ(textAt(5, 36, 6), "  Grid");
        EXPECT_EQ(textAt(5, 48, 6), "  Help");
    });
    expectScreenShowsBoard();
    // The board is unchanged and has no tiles, so Exit ends the program without a question to
    // answer.
    headless::key("x");
    testing::runToExit();
}

TEST_F(Editor, FromTheGameItTakesTheGamesBoardInEditingForm) {
    testing::continuePastTitle();
    // Installed from inside the script because the board has to be placed once the game is
    // running. In the strings '.' is no cell, 0 a hole and other digits are tiles: six in row 1
    // and one in row 2.
    headless::call([] { testing::installBoard(0, {".110110110", "..3"}); });
    // A move first: the hole it leaves is a cell of the board's shape.
    clickCell(2, 1);
    // The tile at column 2 jumps to the hole at column 4 and takes the one at column 3 off the
    // board.
    clickCell(4, 1);
    headless::settle();
    headless::call([] {
        // Makes sure the move was really played. Without it the later check for an empty history
        // would prove nothing.
        EXPECT_EQ(session().game.history.historyCount, 1);
        // A name is planted so that the check for an empty one afterwards has something to be
        // cleared.
        session().game.state.file.currentFileName = "OLD.TGM";
    });
    headless::key("e");  // the game's "Editor"; askSaveChange is 0
    headless::settle();
    headless::call([] {
        const GameState& s = session().game.state;
        EXPECT_EQ(s.position.hexGrid, 0);
        expectEditingForm(session().game);
        // Row 1: '.' and the holes, also the two the move left, became
        // empty cells; the remaining tiles, whatever their colour, tiles.
        const int row1[13] = {0, 0, 0, 0, 7, 7, 7, 0, 7, 7, 0, 0, 0};
        for (int c = 1; c <= 12; ++c) EXPECT_EQ(session().game.board.at(c, 1), row1[c]) << "column " << c;
        EXPECT_EQ(session().game.board.at(3, 2), 7);
        // Seven tiles less the one jumped over: five in row 1, at columns 4, 5, 6, 8 and 9, and
        // the one at (3,2).
        EXPECT_EQ(s.position.tileCount, 6);
        EXPECT_EQ(s.progress.moveCount, 0);
        EXPECT_EQ(session().game.history.historyCount, 0);
        EXPECT_EQ(session().game.history.redoCount, 0);
        EXPECT_EQ(s.setup.boardKind, BoardKind::custom);
        EXPECT_EQ(s.setup.gameLevel, 0);
        EXPECT_EQ(s.setup.gameColourCount, 0);
        EXPECT_FALSE(s.file.gameChanged);
        EXPECT_EQ(s.file.currentFileName, "");
        EXPECT_EQ(s.clock.startTime, 0);
        EXPECT_EQ(s.clock.clockTime, 0);
        EXPECT_EQ(session().view.markState, 0);
    });
    expectScreenShowsBoard();
    testing::runScript();
}

TEST_F(Editor, TogglingCellsWithTheMouse) {
    enterFromMenu();
    // Opposite corners of the square grid, where a slip of one in the column or row limits would
    // lose a click.
    clickCell(1, 1);
    clickCell(12, 8);
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.board.at(1, 1), 7);
        EXPECT_EQ(session().game.board.at(12, 8), 7);
        EXPECT_EQ(session().game.state.position.tileCount, 2);
        EXPECT_EQ(textAt(8, 67, 5), "   2 ");
        EXPECT_TRUE(session().game.state.file.gameChanged);
    });
    expectScreenShowsBoard();
    // The same clicks a second time take the tiles off again, so the count goes from 2 back to 0.
    clickCell(1, 1);
    clickCell(12, 8);
    headless::click(600, 450);  // outside the board: nothing
    headless::click(66, 90);    // the frame's corner, no cell
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.position.tileCount, 0);
        EXPECT_EQ(textAt(8, 67, 5), "   0 ");
        EXPECT_TRUE(session().game.state.file.gameChanged) << "the last tile off leaves the flag";
        EXPECT_EQ(testing::tileCells(session().game).size(), 0u);
    });
    expectScreenShowsBoard();
    // On the hexagonal grid the cells lie where the hex geometry puts them.
    headless::key("6");
    // Column 16 and row 9 both lie beyond the square grid's 12 by 8, so this click finds a cell
    // only if the hexagonal layout is used for the mouse as well.
    clickCell(16, 9, 1);
    clickCell(1, 1, 1);
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.board.at(16, 9), 7);
        EXPECT_EQ(session().game.board.at(1, 1), 7);
        EXPECT_EQ(session().game.state.position.tileCount, 2);
    });
    expectScreenShowsBoard();
    testing::runScript();
}

// Each board command from a single tile at (3,2), by menu and by key:
// where the tile goes, the count, and the flag set (Fill clears it).
TEST_F(Editor, BoardCommandsMoveTheTileCountAndFlag) {
    // The expected places follow from the size of the grid. On the square one a horizontal flip
    // sends column 3 to 13 - 3 = 10 and a vertical flip sends row 2 to 9 - 2 = 7. With nine
    // hexagonal rows, row 2 goes to 10 - 2 = 8, and the column changes too because the rows are
    // slanted. Inverting a board with one tile leaves 96 - 1 = 95 or 104 - 1 = 103.
    struct Case {
        const char* name;
        int item;            // " Board" item
        std::string key;     // its key ("" for an arrow)
        char arrow;
        int hex;
        // Left empty for Fill and Invert, where the board holds too many tiles to list; the count
        // and the check of the editing form cover those.
        std::vector<Cell> tiles;  // afterwards; empty with count
        int count;
        // An int and not a bool because the opposite value is computed from it before the command
        // is sent.
        int changed;
    } cases[] = {
        {"Fill", 1, "f", 0, 0, {}, 96, 0},
        {"Fill hex", 1, "F", 0, 1, {}, 104, 0},
        {"Invert", 2, "i", 0, 0, {}, 95, 1},
        {"Invert hex", 2, "I", 0, 1, {}, 103, 1},
        {"Flip Horizontal", 4, "-", 0, 0, {{10, 2}}, 1, 1},
        {"Flip Horizontal hex row 2", 4, "-", 0, 1, {{11, 2}}, 1, 1},
        {"Flip Vertical", 5, "+", 0, 0, {{3, 7}}, 1, 1},
        {"Flip Vertical hex", 5, "+", 0, 1, {{6, 8}}, 1, 1},
        {"Move Left", 7, "", kLeft, 0, {{2, 2}}, 1, 1},
        {"Move Right", 8, "", kRight, 0, {{4, 2}}, 1, 1},
        {"Move Up", 9, "", kUp, 0, {{3, 1}}, 1, 1},
        {"Move Down", 10, "", kDown, 0, {{3, 3}}, 1, 1},
        {"Move Up hex", 9, "", kUp, 1, {{3, 1}}, 1, 1},
        {"Move Down hex", 10, "", kDown, 1, {{3, 3}}, 1, 1},
    };
    for (const Case& k : cases) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (byKey ? " by key" : " by menu"));
            // Every round starts from an empty script and a fresh session, so a failing command
            // cannot disturb the rows after it.
            headless::reset();
            resetSession();
            enterFromMenu();
            if (k.hex) headless::key("6");
            clickCell(3, 2, k.hex);
            headless::settle();
            // The flag starts as the other value, so that a command leaving
            // it alone fails.
            headless::call([&k] { session().game.state.file.gameChanged = 1 - k.changed; });
            if (!byKey) menu(2, k.item);
            else if (k.arrow) headless::arrow(k.arrow);
            else headless::key(k.key);
            headless::settle();
            // k is captured by reference. That holds because runScript() at the end of the round
            // plays this check while k still exists.
            headless::call([&k] {
                EXPECT_EQ(session().game.state.position.tileCount, k.count);
                EXPECT_EQ(session().game.state.file.gameChanged, k.changed);
                if (!k.tiles.empty()) {
                    const auto t = testing::tileCells(session().game);
                    // ASSERT leaves this lambda when the count is wrong, which keeps t[0] from
                    // being read on an empty list. The rest of the script still runs.
                    ASSERT_EQ(t.size(), 1u);
                    EXPECT_EQ(t[0].col, k.tiles[0].col);
                    EXPECT_EQ(t[0].row, k.tiles[0].row);
                }
                expectEditingForm(session().game);
            });
            expectScreenShowsBoard();
            testing::runScript();
        }
    }
}

TEST_F(Editor, OnAnEmptyBoardOnlyFillAndInvertAct) {
    enterFromMenu();
    for (const char* k : {"-", "+"}) headless::key(k);
    for (char a : {kLeft, kRight, kUp, kDown}) headless::arrow(a);
    headless::settle();
    headless::call([] {
        // The count would be 0 whether or not the flips and moves did anything, so the untouched
        // flag is what shows that they did nothing.
        EXPECT_FALSE(session().game.state.file.gameChanged);
        EXPECT_EQ(session().game.state.position.tileCount, 0);
    });
    headless::key("i");
    headless::settle();
    headless::call([] {
        // Every one of the 8 x 12 cells was empty, so inverting fills all 96.
        EXPECT_EQ(session().game.state.position.tileCount, 96);
        EXPECT_TRUE(session().game.state.file.gameChanged);
        EXPECT_EQ(textAt(8, 67, 5), "  96 ");
    });
    expectScreenShowsBoard();
    testing::runScript();
}

TEST_F(Editor, HexAndSquareSwitchToTheBlankBoardOfThatGrid) {
    enterFromMenu();
    clickCell(5, 5);
    // Drawing the tile set the change flag, yet no question is answered here: askFirst() was not
    // called, so the switch goes ahead at once.
    menu(3, 1);  // "Hex"
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.position.hexGrid, 1);
        EXPECT_EQ(session().game.state.position.tileCount, 0);
        // The new blank board counts as unchanged, although the tile drawn before the switch had
        // set the flag.
        EXPECT_FALSE(session().game.state.file.gameChanged);
        EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::custom);
        expectEditingForm(session().game);
        EXPECT_EQ(testing::tileCells(session().game).size(), 0u);
    });
    expectScreenShowsBoard();
    // The check mark is on "Hex" now.
    headless::click(308, 70);
    // \xfb is the check mark. An item without it starts with two blanks, so the words line up
    // whichever is marked. The pull-down is left open after this check.
    headless::call([] {
        EXPECT_EQ(textAt(7, 34, 5), "\xfb Hex");
        EXPECT_EQ(textAt(8, 34, 8), "  Square");
    });
    // A single click on item 2, at y 122. menu() would not do here, since it clicks the bar first
    // and the pull-down is already open.
    headless::click(308, 16 * 2 + 90);  // "Square"
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.position.hexGrid, 0);
        expectEditingForm(session().game);
        // Both places could be left over from the larger hexagonal board. If they were still
        // cells, later commands would work on squares that are not on the grid.
        EXPECT_EQ(session().game.board.at(13, 1), kNoCell);
        EXPECT_EQ(session().game.board.at(5, 9), kNoCell) << "the ninth row is no longer a row";
    });
    headless::click(308, 70);
    headless::call([] {
        EXPECT_EQ(textAt(7, 34, 5), "  Hex");
        EXPECT_EQ(textAt(8, 34, 8), "\xfb Square");
    });
    headless::key(" ");  // a key closes the pull-down
    expectScreenShowsBoard();
    testing::runScript();
}

TEST_F(Editor, TheGridOfTheBoardIsNotAskedAboutOrReplacedByItself) {
    askFirst();
    enterFromMenu();
    // The board is still empty, so this first switch brings no question even with the preference
    // set.
    headless::key("6");
    clickCell(5, 5, 1);
    headless::settle();
    // With a tile, a change and the preference, everything that would bring the question is in
    // place. That gives the checks for its absence their meaning.
    headless::call([] { EXPECT_TRUE(session().game.state.file.gameChanged); });
    for (int k = 0; k < 2; ++k) {
        // "Hex" on a hex board, by key and by menu: no question, no change.
        if (k == 0) headless::key("6");
        else menu(3, 1);
        headless::settle();
        headless::call([] {
            EXPECT_NE(textAt(14, 24, 35), kQuestion);
            // The tile drawn above is still there; a switch to a blank board would have brought
            // the count to 0.
            EXPECT_EQ(session().game.state.position.tileCount, 1);
            EXPECT_EQ(session().game.board.at(5, 5), 7);
        });
    }
    expectScreenShowsBoard();
    testing::runScript();
}

// The question before New, Open..., Play, Exit, Hex and Square: only with
// tiles, changes and the preference; Cancel leaves everything as it was.
TEST_F(Editor, TheSaveQuestionComesExactlyWhenItShould) {
    struct Command {
        const char* name;
        std::string key;
        int hex;  // the grid to start from ("4" needs a hex board)
    } commands[] = {
        {"New", "n", 0}, {"Open...", "o", 0}, {"Play", "r", 0},
        {"Exit", "x", 0}, {"Hex", "6", 0},    {"Square", "4", 1},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        // Changed with tiles and the preference set: it asks; Cancel.
        headless::reset();
        resetSession();
        askFirst();
        enterFromMenu();
        if (c.hex) headless::key("6");
        // Three tiles, enough for Play to start a game, so that what Play does without the
        // question differs clearly from the cancelled command.
        clickCell(5, 5, c.hex);
        clickCell(6, 5, c.hex);
        clickCell(7, 5, c.hex);
        headless::settle();
        // The script plays after these lines have run, so one check fills the buffers and a later
        // one reads them. Shared pointers let both lambdas use the same object and keep it alive
        // until then.
        auto before = std::make_shared<Pixels>();
        auto board = std::make_shared<Board>();
        headless::call([before, board] {
            *before = snapshot();
            *board = session().game.board;
        });
        headless::key(c.key);
        headless::call([] { EXPECT_EQ(textAt(14, 24, 35), kQuestion); });
        headless::key("\x1b");  // " Cancel "
        headless::settle();
        // The screen, the cells, the grid, the count and the flag are compared one by one, because
        // a cancelled command could have altered one of them before asking.
        headless::call([before, board, hex = c.hex] {
            EXPECT_TRUE(*before == snapshot()) << "the screen changed";
            EXPECT_TRUE(session().game.board == *board) << "the board changed";
            EXPECT_EQ(session().game.state.position.hexGrid, hex);
            EXPECT_EQ(session().game.state.position.tileCount, 3);
            EXPECT_TRUE(session().game.state.file.gameChanged);
        });
        testing::runScript();

        // No asking: unchanged after Fill, no tiles, or the preference 0.
        struct Quiet {
            // Each row takes away a single condition and leaves the others. Fill clears the flag
            // but leaves tiles, the second click on a cell removes the last tile but leaves the
            // flag set, and the third row has no preferences file.
            const char* why;
            bool ask;
            std::function<void()> make;
        } quiet[] = {
            {"after Fill", true, [] { headless::key("f"); }},
            {"no tiles left", true,
             [h = c.hex] {
                 clickCell(5, 5, h);
                 clickCell(5, 5, h);
             }},
            {"askSaveChange 0", false, [h = c.hex] { clickCell(5, 5, h); }},
        };
        for (const Quiet& q : quiet) {
            SCOPED_TRACE(q.why);
            headless::reset();
            resetSession();
            // The file outlives resetSession(), so a round without the preference has to delete
            // the one an earlier round wrote.
            if (q.ask) askFirst();
            else fs::remove("VORENDAL.PRF");
            enterFromMenu();
            if (c.hex) headless::key("6");
            q.make();
            headless::settle();
            headless::key(c.key);
            // After Exit the program is gone and no check could be played. That it ends with no
            // answer queued is itself the proof that nothing was asked.
            if (c.key == "x") {  // ends at once
                testing::runToExit();
                continue;
            }
            headless::call([] { EXPECT_NE(textAt(14, 24, 35), kQuestion); });
            // "Open..." goes straight to asking for a name, and Escape closes that before the
            // script ends.
            if (c.key == "o") headless::key("\x1b");  // the name question
            testing::runScript();
        }
    }
}

TEST_F(Editor, AnsweringNoGoesOnAndYesSavesFirst) {
    askFirst();
    enterFromMenu();
    clickCell(2, 2);
    headless::key("n");
    // The click lands on the No button. The command then goes on, which here means a blank board.
    headless::click(300, 264);  // "   No   "
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.position.tileCount, 0);
        EXPECT_FALSE(fs::exists("A.BRD"));
    });
    // Three tiles are drawn so that Play, once the board is saved, starts a game and not the main
    // menu.
    clickCell(3, 3);
    clickCell(4, 3);
    clickCell(5, 3);
    headless::key("r");
    headless::key("\r");  // "  Yes   ": no name yet, so it is asked
    headless::call([] { EXPECT_EQ(textAt(13, 25, 14), "Save board as:"); });
    typeName("a");
    headless::call([] {
        // The case of the typed name is kept and the extension is added to it.
        EXPECT_TRUE(fs::exists("a.BRD"));
        EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::custom);
        EXPECT_EQ(session().game.state.position.tileCount, 3) << "the game on the board";
        // The name given while saving goes along into the game, where a saved game can refer to
        // it.
        EXPECT_EQ(session().game.state.file.customBoardName, "a.BRD");
    });
    testing::runScript();
}

TEST_F(Editor, ClosingTheWindowActsAsExit) {
    enterFromMenu();
    headless::closeWindow();
    testing::runToExit();

    headless::reset();
    resetSession();
    // The second round adds the preference and a tile, so closing the window has to ask. Cancel
    // keeps the program running, and only closing again and answering No ends it.
    askFirst();
    enterFromMenu();
    clickCell(2, 2);
    headless::closeWindow();
    headless::call([] { EXPECT_EQ(textAt(14, 24, 35), kQuestion); });
    headless::key("\x1b");
    headless::settle();
    headless::call([] { EXPECT_EQ(session().game.state.position.tileCount, 1); });
    headless::closeWindow();
    headless::click(300, 264);  // "   No   "
    testing::runToExit();

    // Escape is "Exit" too.
    headless::reset();
    resetSession();
    // The round before left the preferences file behind. With it still there, Escape would bring
    // the question and the script has no answer for it.
    fs::remove("VORENDAL.PRF");
    enterFromMenu();
    clickCell(2, 2);
    headless::key("\x1b");
    testing::runToExit();
}

// What each remaining key opens: the name questions, the help viewer and
// the game; letters in either case.
TEST_F(Editor, TheOtherKeys) {
    // Save gives the same question as Save As because the board has no file name yet. Escape
    // closes each of the things opened, the help viewer included.
    struct Case {
        std::string key;
        int row, col;
        const char* text;
        std::string close;  // input that leaves what it opened
    } cases[] = {
        {"o", 13, 25, "Open board:", "\x1b"},    {"O", 13, 25, "Open board:", "\x1b"},
        {"s", 13, 25, "Save board as:", "\x1b"}, {"S", 13, 25, "Save board as:", "\x1b"},
        {"v", 13, 25, "Save board as:", "\x1b"}, {"V", 13, 25, "Save board as:", "\x1b"},
        {"?", 3, 34, "Vorendal Help", "\x1b"},   {"/", 3, 34, "Vorendal Help", "\x1b"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("key " + k.key);
        headless::reset();
        resetSession();
        // The help file is taken from the directory of the picture file and put where the program
        // looks for it. Overwriting is allowed because every round copies it again.
        fs::copy_file(fs::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP", "VORENDAL.HLP",
                      fs::copy_options::overwrite_existing);
        enterFromMenu();
        clickCell(4, 4);
        headless::settle();
        auto before = std::make_shared<Pixels>();
        headless::call([before] { *before = snapshot(); });
        headless::key(k.key);
        // The width read is the length of the expected text, so what stands to the right of it
        // does not matter.
        headless::call([&k] { EXPECT_EQ(textAt(k.row, k.col, static_cast<int>(std::string(k.text).size())), k.text); });
        headless::key(k.close);
        headless::settle();
        headless::call([before] {
            EXPECT_TRUE(*before == snapshot()) << "the editor screen is back as it was";
            EXPECT_EQ(session().game.state.position.tileCount, 1);
        });
        testing::runScript();
    }
    // "R", "r" and Enter play; "X" and "x" end.
    for (const std::string play : {"R", "r", "\r"}) {
        headless::reset();
        resetSession();
        enterFromMenu();
        // Three tiles in a row are enough for a game; with two, Play would show the main menu.
        clickCell(2, 1);
        clickCell(3, 1);
        clickCell(4, 1);
        headless::key(play);
        headless::settle();
        headless::call([] {
            // The editor has this board kind too, so it does not prove that a game began. The
            // colour count does, since it is 0 in the editor.
            EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::custom);
            EXPECT_EQ(session().game.state.setup.gameColourCount, 6) << "a game, coloured by the preferences";
        });
        testing::runScript();
    }
    for (const std::string exit : {"X", "x"}) {
        headless::reset();
        resetSession();
        enterFromMenu();
        headless::key(exit);
        testing::runToExit();
    }
}

TEST_F(Editor, HelpAndTheEmblemRestoreTheEditorScreen) {
    fs::copy_file(fs::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP", "VORENDAL.HLP");
    enterFromMenu();
    clickCell(4, 4);
    headless::settle();
    auto before = std::make_shared<Pixels>();
    headless::call([before] { *before = snapshot(); });
    menu(4, 1);  // "Help"
    headless::call([] { EXPECT_EQ(textAt(3, 34, 13), "Vorendal Help"); });
    headless::key("\x1b");
    headless::settle();
    headless::call([before] { EXPECT_TRUE(*before == snapshot()); });
    headless::click(50, 70);  // the emblem: the about box
    headless::settle();
    // Shows that the about box really covered something. Without this the comparison after closing
    // it would also pass if the click had done nothing.
    headless::call([before] { EXPECT_FALSE(*before == snapshot()) << "no about box"; });
    headless::key(" ");
    headless::settle();
    headless::call([before] {
        EXPECT_TRUE(*before == snapshot());
        EXPECT_EQ(session().game.state.position.tileCount, 1);
    });
    testing::runScript();
}

TEST_F(Editor, SaveAndSaveAsWriteTheBoardAndItOpensAgain) {
    enterFromMenu();
    // Three tiles in row 1 and one more in row 6 make the four that the saved text is built with
    // below.
    for (int c : {2, 3, 4}) clickCell(c, 1);
    clickCell(7, 6);
    menu(1, 6);  // "Save As..."
    typeName("myboard");
    auto saved = std::make_shared<Board>();
    headless::call([saved] {
        // The expected text is built with the grid and count written out, so a file holding a
        // wrong count fails even if the cells are right.
        EXPECT_EQ(fileText("myboard.BRD"), savedBoardText(session().game.board, 0, 4));
        EXPECT_EQ(session().game.state.file.currentFileName, "myboard.BRD");
        EXPECT_EQ(session().game.state.file.customBoardName, "myboard.BRD");
        EXPECT_FALSE(session().game.state.file.gameChanged);
        expectEditingForm(session().game);  // the board in memory stays as it was
        *saved = session().game.board;
    });
    // "Save" writes under the name without asking.
    clickCell(8, 6);
    // With the file name known from Save As, no question opens. The tile at (8,6) makes five.
    menu(1, 5);
    headless::settle();
    headless::call([] {
        EXPECT_EQ(fileText("myboard.BRD"), savedBoardText(session().game.board, 0, 5));
        EXPECT_FALSE(session().game.state.file.gameChanged);
    });
    // Takes the fifth tile off again before the last save, so the file matches the four-tile board
    // kept in saved.
    clickCell(8, 6);
    headless::key("s");
    headless::settle();
    // A fresh hex board, then "Open..." brings the square one back.
    headless::key("6");
    menu(1, 3);
    typeName("MYBOARD");  // the name matches whatever its case
    headless::call([saved] {
        EXPECT_EQ(session().game.state.position.hexGrid, 0);
        EXPECT_EQ(session().game.state.position.tileCount, 4);
        // The name is the one on the disk and not the one typed in capitals.
        EXPECT_EQ(session().game.state.file.currentFileName, "myboard.BRD");
        EXPECT_FALSE(session().game.state.file.gameChanged);
        expectEditingForm(session().game);
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 12; ++c) EXPECT_EQ(session().game.board.at(c, r), saved->at(c, r)) << c << "," << r;
    });
    expectScreenShowsBoard();
    // A hex board saved and opened over a square one gets its grid back.
    headless::key("6");
    clickCell(16, 9, 1);
    clickCell(1, 1, 1);
    headless::key("v");
    typeName("hexy");
    // The square grid is chosen after saving, so the grid found after opening can only have come
    // from the file.
    headless::key("4");
    headless::key("o");
    typeName("hexy");
    headless::call([] {
        EXPECT_EQ(session().game.state.position.hexGrid, 1);
        EXPECT_EQ(session().game.state.position.tileCount, 2);
        EXPECT_EQ(session().game.board.at(16, 9), 7);
        EXPECT_EQ(session().game.board.at(1, 1), 7);
        expectEditingForm(session().game);
    });
    expectScreenShowsBoard();
    testing::runScript();
}

TEST_F(Editor, ARefusedBoardFileChangesNothing) {
    // A correct board file, from which the first three cases are made by damaging one thing each.
    // The lambda runs on the spot to build a square board with two tiles.
    const std::string good = savedBoardText([] {
        Board b;
        // All places are cleared to no cell first, and toEditingForm then lays out the empty
        // square grid on which the two tiles are set.
        fillNoCell(b);
        int tiles = toEditingForm(b, 0);
        (void)tiles;
        b.at(1, 1) = b.at(2, 1) = 7;
        return b;
    }(), 0, 2);
    struct Case {
        const char* why;
        std::string text;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"a word for a number", "x" + good.substr(1)},
        {"grid kind 2", [&] {
             std::string t = good;
             const size_t line40 = [&] {
                 size_t p = 0;
                 // Each turn steps just past the next line end, so after 39 turns p is the start
                 // of the 40th line.
                 for (int k = 0; k < 39; ++k) p = t.find('\n', p) + 1;
                 return p;
             }();
             // Five characters go out and five come in, so the file keeps its length and the grid
             // kind is the one thing wrong with it.
             t.replace(line40, 5, " 2 \r\n");
             return t;
         }()},
        {"empty", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        headless::reset();
        resetSession();
        std::ofstream("bad.BRD", std::ios::binary) << k.text;
        enterFromMenu();
        headless::key("6");
        clickCell(3, 3, 1);
        // The board is saved with one tile and then gets a second. That leaves a file name, a
        // board name, a count of 2 and a set flag, so a failed opening that reset any of them
        // would be noticed.
        headless::key("v");
        typeName("mine");
        clickCell(4, 3, 1);
        headless::settle();
        auto before = std::make_shared<Pixels>();
        auto board = std::make_shared<Board>();
        headless::call([before, board] {
            *before = snapshot();
            *board = session().game.board;
        });
        headless::key("o");
        typeName("bad");
        headless::call([] { EXPECT_EQ(textAt(14, 26, 28), "      Can't load file.      "); });
        headless::key(" ");
        headless::settle();
        // The hexagonal grid matters here: the damaged files are made from a square board, so a
        // partly applied one would show in the grid as well.
        headless::call([before, board] {
            EXPECT_TRUE(*before == snapshot()) << "the screen changed";
            EXPECT_TRUE(session().game.board == *board) << "the board changed";
            EXPECT_EQ(session().game.state.position.hexGrid, 1);
            EXPECT_EQ(session().game.state.position.tileCount, 2);
            EXPECT_EQ(session().game.state.file.currentFileName, "mine.BRD");
            EXPECT_EQ(session().game.state.file.customBoardName, "mine.BRD");
            EXPECT_TRUE(session().game.state.file.gameChanged);
        });
        testing::runScript();
    }
}

TEST_F(Editor, PlayWithThreeTilesStartsAGameWithTwoShowsTheMainMenu) {
    enterFromMenu();
    clickCell(2, 1);
    clickCell(3, 1);
    headless::key("r");
    headless::settle();
    headless::call([] {
        // With too few tiles there is no board to play, so the kind is none, although the cells
        // stay for the next visit to the editor.
        EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::none);
        EXPECT_EQ(textAt(28, 7, 4), "Exit") << "the main menu";
        // Only the remainder by 8 is looked at: 7 and 15 both count as a tile, 0 and 8 do not.
        EXPECT_NE(session().game.board.at(2, 1) % 8, 0) << "the tiles are kept";
    });
    headless::key("e");  // back into the editor with the same board
    headless::settle();
    headless::call([] { EXPECT_EQ(session().game.state.position.tileCount, 2); expectEditingForm(session().game); });
    clickCell(4, 1);
    headless::settle();
    headless::call([] { EXPECT_EQ(session().game.state.position.tileCount, 3); });
    menu(1, 8);  // "Play"
    headless::settle();
    headless::call([] {
        const GameState& s = session().game.state;
        EXPECT_EQ(s.setup.boardKind, BoardKind::custom);
        EXPECT_EQ(s.position.tileCount, 3);
        EXPECT_EQ(textAt(8, 67, 5), "   3 ") << "the status panel";
        EXPECT_EQ(textAt(5, 12, 8), "Vorendal") << "the game's menus";
        // The editor holds 7 for a tile, and starting the game replaces that with a colour from 1
        // to 7.
        for (int c = 2; c <= 4; ++c) {
            EXPECT_GE(session().game.board.at(c, 1), 1);
            EXPECT_LE(session().game.board.at(c, 1), 7);
        }
        // In play the bounds close in on the tiles, here columns 2 to 4. A row without tiles gets
        // 20 and 0, first above last, so a loop from one to the other does not run at all.
        EXPECT_EQ(session().game.board.first(1), 2);
        EXPECT_EQ(session().game.board.last(1), 4);
        EXPECT_EQ(session().game.board.first(2), 20);
        EXPECT_EQ(session().game.board.last(2), 0);
        EXPECT_FALSE(s.file.gameChanged);
    });
    testing::runScript();
}

// The editor's menus are in force while it runs; however it is left, the
// game's are afterwards, and the next game screen shows them (on the page
// "Exit" goes on to the title and a new game).
TEST_F(Editor, TheGamesMenusAreInForceHoweverTheEditorIsLeft) {
    struct Case {
        const char* name;
        int tiles;                  // drawn on the square board first
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // calling it queues the input that leaves the editor.
        void (*leave)();
        // Calling enterEditor directly shows that it puts the game's menus back itself and does
        // not leave that to its caller.
        bool editorAlone;           // enterEditor itself, not the dispatcher's runEditor
        Screen next;
    };
    const Case cases[] = {
        {"Play, 3 tiles", 3, [] { menu(1, 8); }, true, Screen::StartGame},
        {"Play, 2 tiles", 2, [] { headless::key("r"); }, true, Screen::MainMenu},
        {"Play, 3 tiles, dispatcher", 3, [] { headless::key("r"); }, false, Screen::StartGame},
        {"Exit by key", 1, [] { headless::key("x"); }, false, Screen::Exit},
        {"Exit from the menu", 0, [] { menu(1, 10); }, false, Screen::Exit},
        {"the window closed", 0, [] { headless::closeWindow(); }, false, Screen::Exit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        resetSession();
        // The screens are called directly in this test, without the program's own start, so
        // graphics and an empty board have to be prepared here. The clicks that follow wait in the
        // queue until the editor asks for input.
        testing::enterTestGraphics();
        fillNoCell(session().game.board);
        setNoBoard(session().game.state.setup);
        session().game.state.position.hexGrid = 0;
        for (int col = 2; col < 2 + c.tiles; ++col) clickCell(col, 1);
        // Set by the script while the editor runs and checked after it returns. Capturing by
        // reference works because the editor is called from this same scope.
        bool inside = false;
        headless::call([&] {
            inside = session().menus.set == MenuSetId::Editor && textAt(5, 12, 6) == "  Edit" &&
                     session().game.state.position.tileCount == c.tiles;
        });
        c.leave();
        Screen next = Screen::Quit;
        if (c.editorAlone) {
            Session& s = session();
            const EditorExit left = enterEditor(s.game, s.view, s.menus, s.buttons, s.preferences);
            // Mirrors for the direct call the screens the dispatcher gives: a game after Play, and
            // the main menu for the other result these rows produce.
            next = left == EditorExit::Play ? Screen::StartGame : Screen::MainMenu;
        } else {
            next = runEditor(session());
        }
        EXPECT_TRUE(inside) << "the editor's menus while it runs";
        // Input left over would mean that the editor returned before it came to the step meant to
        // leave it.
        EXPECT_TRUE(headless::scriptDone());
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(session().menus.set, MenuSetId::Game);
        EXPECT_EQ(session().menus.menus[0].title, "Vorendal");
        EXPECT_EQ(session().menus.menus[3].items[2], "High Score");
        // A new game on board 1, as the main menu starts one.
        setBuiltInBoard(session().game.state.setup, 1);
        // Starting a game draws the game screen from whatever menus are in force, so menus left
        // over from the editor would show up here.
        EXPECT_EQ(startGame(session()), Screen::EnterGame);
        EXPECT_EQ(textAt(5, 12, 8), "Vorendal");
        EXPECT_EQ(textAt(5, 24, 6), "  Move");
        // The first pull-down, closed by a key.
        headless::call([] { EXPECT_EQ(textAt(8, 12, 12), "New Board..."); });
        // The check and the key are queued before openPullDown is called, because the call returns
        // only once the key has closed the menu. A result of 0 means that nothing was chosen.
        headless::key(" ");
        EXPECT_EQ(openPullDown(100, session().menus, MenuLook{}).menu, 0);
        EXPECT_TRUE(headless::scriptDone());
    }
}

// A saved board played: the game's save carries its name line and opens
// with it; the board opens in the game's "Open Board..." as well.
TEST_F(Editor, AGameOnASavedBoardSavesAndOpensWithItsName) {
    enterFromMenu();
    for (int c : {2, 3, 4, 5}) clickCell(c, 2);
    headless::key("v");
    typeName("four");
    headless::key("r");
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.file.customBoardName, "four.BRD");
        EXPECT_EQ(session().game.state.position.tileCount, 4);
    });
    headless::key("v");  // the game's "Save As..."
    typeName("g1");
    headless::call([] {
        const std::string t = fileText("g1.TGM");
        EXPECT_TRUE(t.ends_with("four.BRD\r\n")) << t;
        // Replaced in memory so that the right name after opening must come from the saved game.
        session().game.state.file.customBoardName = "other";
    });
    headless::key("o");
    typeName("g1");
    headless::call([] {
        EXPECT_EQ(session().game.state.file.customBoardName, "four.BRD");
        EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::custom);
        EXPECT_EQ(session().game.state.position.tileCount, 4);
    });
    headless::key("d");  // "Open Board..."
    typeName("four");
    headless::call([] {
        EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::custom);
        EXPECT_EQ(session().game.state.position.tileCount, 4);
        EXPECT_EQ(session().game.state.file.customBoardName, "four.BRD");
        const auto t = testing::tileCells(session().game);
        ASSERT_EQ(t.size(), 4u);
        // The tiles are listed along the row, so entry k is the tile drawn at column k + 2, from 2
        // to 5.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(t[k].col, k + 2);
            EXPECT_EQ(t[k].row, 2);
        }
    });
    testing::runScript();
}

// The main menu's "Open Board" takes a board saved here.
TEST_F(Editor, TheMainMenuOpensABoardSavedHere) {
    enterFromMenu();
    headless::key("6");
    // Three tiles in row 5 of the hexagonal grid, enough for the Play that follows.
    for (int c : {5, 6, 7}) clickCell(c, 5, 1);
    headless::key("v");
    typeName("tri");
    headless::key("r");
    headless::key("b");  // the game's "New Board...": the main menu
    headless::settle();
    headless::key("d");
    typeName("tri");
    headless::call([] {
        // The program's own board was hexagonal already, so the bounds below and the name are what
        // show the file's part in it most plainly.
        EXPECT_EQ(session().game.state.position.hexGrid, 1);
        EXPECT_EQ(session().game.state.position.tileCount, 3);
        EXPECT_EQ(session().game.state.file.customBoardName, "tri.BRD");
        // Opened for play, the row is bounded by its tiles at columns 5 to 7 and not by the full
        // shape the editor showed.
        EXPECT_EQ(session().game.board.first(5), 5);
        EXPECT_EQ(session().game.board.last(5), 7);
    });
    testing::runScript();
}

// A board drawn afresh is no longer the board of the last file.
TEST_F(Editor, ABoardDrawnAfreshCarriesNoFileName) {
    enterFromMenu();
    for (int c : {2, 3, 4}) clickCell(c, 2);
    headless::key("v");
    typeName("first");
    // The board has just been saved, so New goes ahead without a question. It must drop the name
    // "first.BRD", which would otherwise pass into the game started from the new tiles.
    headless::key("n");
    for (int c : {6, 7, 8}) clickCell(c, 4);
    headless::key("r");
    headless::settle();
    headless::key("v");
    typeName("g2");
    headless::call([] {
        const std::string t = fileText("g2.TGM");
        // The name line comes last in a saved game. With no name it is just a line end, which
        // directly follows the end of the line before it.
        EXPECT_TRUE(t.ends_with(" \r\n\r\n")) << "an empty name line";
        EXPECT_EQ(session().game.state.file.customBoardName, "");
    });
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
