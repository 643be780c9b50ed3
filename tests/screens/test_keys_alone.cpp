// Every screen with the keys alone, as a player without a mouse (and one
// who listens to a screen reader) goes through them: the questions, the
// main menu's frame, the editor's cursor, and a whole game from the title.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/session.h"
#include "display/board_view.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/menus.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::expectSays;
using testing::pixel;

class KeysAlone : public testing::PlayTest {};

TEST_F(KeysAlone, AQuestionsButtonsAnswerTheFrame) {
    testing::writeBytes("VORENDAL.PRF", testing::kAskingPreferences);
    play(1, {".11011"});
    headless::type("  LL ");  // a jump: the game has changed
    headless::key("N");
    headless::call([] { EXPECT_EQ(headless::said(), "Do you want to save before procede?"); });
    // The first key shows the frame on "  Yes   ", Enter's answer.
    expectSays("K", "Yes button");
    headless::call([] {
        EXPECT_EQ(pixel(370, 262), 15) << "left of Yes (374..456)";
        EXPECT_EQ(platform::InputFocus::Buttons, headless::focus());
    });
    expectSays("J", "No button");
    expectSays("J", "Cancel button");
    expectSays("J", "Cancel button");
    expectSays("I", "Cancel button");
    headless::key(" ");
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 1) << "Cancel keeps the game";
        EXPECT_EQ(pixel(370, 262), 0) << "the question is gone";
        EXPECT_EQ(platform::InputFocus::Board, headless::focus());
    });
    headless::key("N");
    expectSays("L", "Yes button");
    expectSays("J", "No button");
    headless::key(" ");
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0) << "No: a new game, unsaved";
        EXPECT_EQ(testing::filesHere(), (std::set<std::string>{"VORENDAL.PIC", "VORENDAL.PRF"})) << "nothing saved";
    });
    testing::runScript();
}

// Whether the main menu's frame is drawn round column j, row i of its
// grid: on a preview's cell, its two outer rings; on a button, the two
// rings outside its raised frame.
bool menuFrameOn(int j, int i) {
    if (i < 5) {
        const int x = 100 * j + 15, y = 80 * i + 20;
        return pixel(x, y + 40) == 15 && pixel(x + 1, y + 40) == 15 && pixel(x + 99, y + 40) == 15 &&
               pixel(x + 50, y) == 15 && pixel(x + 50, y + 79) == 15;
    }
    const int k = j + 1;
    return pixel(100 * k - 84, 440) == 15 && pixel(100 * k - 83, 440) == 15 && pixel(100 * k + 14, 440) == 15 &&
           pixel(100 * k - 30, 420) == 15 && pixel(100 * k - 30, 458) == 15;
}

// The frame round (j, i) and round no other place of the grid.
void expectMenuFrameOnlyOn(int j, int i) {
    for (int jj = 0; jj < 6; ++jj)
        for (int ii = 0; ii < 6; ++ii) EXPECT_EQ(menuFrameOn(jj, ii), jj == j && ii == i) << jj << "," << ii;
}

TEST_F(KeysAlone, TheMainMenusFrameGoesOverThePreviewsAndTheButtons) {
    const std::string down{'\0', kDown}, up{'\0', kUp}, left{'\0', kLeft}, right{'\0', kRight};
    headless::key(" ");  // the title
    headless::call([] { expectMenuFrameOnlyOn(-1, -1); });
    struct Step {
        std::string keys;
        const char* says;
        int j, i;
    } steps[] = {
        {"K", "board 1, hexagonal, 104 tiles", 0, 0},  // only shown
        {"K", "board 2, hexagonal, 69 tiles", 0, 1},
        {"L", "board 7, hexagonal, 60 tiles", 1, 1},
        {"I", "board 6, hexagonal, 61 tiles", 1, 0},
        {"I", "board 6, hexagonal, 61 tiles", 1, 0},  // the top edge
        {"JJ", "board 1, hexagonal, 104 tiles", 0, 0},
        {right + right + right, "board 16, square, 96 tiles", 3, 0},
        {down + down + down + down, "board 20, square, 90 tiles", 3, 4},
        {"k", "Edit Board button", 3, 5},
        {down, "Edit Board button", 3, 5},
        {"l", "Open Board button", 4, 5},
        {"L", "Open Game button", 5, 5},
        {"L", "Open Game button", 5, 5},
        {left + "JJ", "Preference button", 2, 5},
        {"J", "Help button", 1, 5},
        {"J", "Exit button", 0, 5},
        {up, "board 5, hexagonal, 67 tiles", 0, 4},
        {"LLLLL", "board 30, square, 87 tiles", 5, 4},
    };
    for (const Step& step : steps) {
        expectSays(step.keys, step.says);
        headless::call([&step] {
            SCOPED_TRACE(step.keys);
            expectMenuFrameOnlyOn(step.j, step.i);
        });
    }
    testing::runScript();
}

TEST_F(KeysAlone, TheMainMenusFrameTouchesNoDotNorButtonAndLeavesTheMenuWhole) {
    static std::vector<uint8_t> menu;
    headless::key(" ");
    headless::call([] { menu = testing::screen(); });
    // Over every place of the grid, row by row, there and back.
    std::string walk = "K";
    for (int i = 0; i < 6; ++i) walk += std::string(5, i % 2 ? 'J' : 'L') + (i < 5 ? "K" : "");
    for (char k : walk) {
        headless::key(std::string(1, k));
        headless::call([] {
            const std::vector<uint8_t> now = testing::screen();
            int rings = 0;
            for (size_t p = 0; p < now.size(); ++p) {
                if (now[p] == menu[p]) continue;
                ++rings;
                // Drawn on the black beside the dots and frames, in white.
                ASSERT_EQ(menu[p], 0) << "at " << p % 640 << "," << p / 640;
                ASSERT_EQ(now[p], 15) << "at " << p % 640 << "," << p / 640;
            }
            // Two rings round a preview's 100 x 80 cell, or a button's 99 x 39.
            EXPECT_TRUE(rings == 356 + 348 || rings == 272 + 264) << rings;
        });
    }
    headless::move(300, 300);
    headless::settle();
    headless::call([] { EXPECT_TRUE(testing::screen() == menu) << "the menu as it was"; });
    testing::runScript();
}

TEST_F(KeysAlone, ThePointerTakesTheMenusFrameAwayAndAKeyBringsItBack) {
    headless::key(" ");
    headless::type("KL");  // shown on board 1, then board 6
    headless::move(320, 200);
    headless::settle();
    headless::call([] { expectMenuFrameOnlyOn(-1, -1); });
    expectSays("K", "board 6, hexagonal, 61 tiles");  // where it stood, not moved
    headless::call([] { expectMenuFrameOnlyOn(1, 0); });
    // The letters keep their commands: P the preferences, whose Escape
    // brings the menu back with the frame where it stood.
    headless::key("P");
    headless::call([] { EXPECT_EQ(testing::textAt(10, 35, 10), "Preference"); });
    headless::key(std::string(1, kEscape));
    headless::call([] { expectMenuFrameOnlyOn(1, 0); });
    // Enter chooses what it stands on: board 6.
    headless::key(std::string(1, kEnter));
    headless::call([] {
        EXPECT_EQ(session().game.state.setup.boardNumber, 6);
        EXPECT_EQ(session().game.state.position.tileCount, 61);
    });
    testing::runScript();
}

TEST_F(KeysAlone, TheControllersDPadAndAChooseOnTheMainMenu) {
    using B = platform::PadButton;
    // The title, where any button goes on (and no Escape is asked for).
    headless::call([] { EXPECT_EQ(platform::InputFocus::Title, headless::focus()); });
    headless::key(" ");
    headless::pad({B::Down});  // shows the frame
    headless::call([] {
        EXPECT_EQ(platform::InputFocus::Screen, headless::focus());
        expectMenuFrameOnlyOn(0, 0);
    });
    headless::pad({B::Right, B::Down, B::Down, B::A});  // board 8
    headless::call([] { EXPECT_EQ(session().game.state.setup.boardNumber, 8); });
    testing::runScript();
}

// Whether the board cursor's frame is drawn on the cell: white, black,
// black, white from its rim inwards, on its left side.
bool cursorOn(Cell c) {
    const Pixel p = cellToPixel(session().game.state.position.hexGrid, c);
    return pixel(p.x, p.y + 16) == 15 && pixel(p.x + 1, p.y + 16) == 0 && pixel(p.x + 2, p.y + 16) == 0 &&
           pixel(p.x + 3, p.y + 16) == 15;
}

TEST_F(KeysAlone, TheEditorsCursorPlacesTilesBesideItsOwnKeys) {
    headless::key(" ");
    headless::key("E");  // the editor: an empty square board of 8 rows of 12
    struct Step {
        std::string keys;
        const char* says;
        Cell at;
    } steps[] = {
        {"K", "row 1, column 1, empty cell", {1, 1}},  // only shown
        {"L", "row 1, column 2, empty cell", {2, 1}},
        {"U", "row 1, column 2, empty cell", {2, 1}},  // the top edge
        {"K", "row 2, column 2, empty cell", {2, 2}},
        {" ", "row 2, column 2, tile, 1 tile", {2, 2}},
        {"LLL ", "row 2, column 5, tile, 2 tiles", {5, 2}},
        {"u", "row 1, column 5, empty cell", {5, 1}},
        {" ", "row 1, column 5, tile, 3 tiles", {5, 1}},
        {" ", "row 1, column 5, empty cell, 2 tiles", {5, 1}},
        {"jjjj", "row 1, column 1, empty cell", {1, 1}},
        {"J", "row 1, column 1, empty cell", {1, 1}},
    };
    for (const Step& step : steps) {
        expectSays(step.keys, step.says);
        headless::call([&step] {
            EXPECT_EQ(session().view.cursor, step.at) << step.keys;
            EXPECT_TRUE(cursorOn(step.at)) << step.keys;
        });
    }
    headless::call([] {
        const Game& g = session().game;
        EXPECT_EQ(g.state.position.tileCount, 2);
        EXPECT_EQ(g.board.at(2, 2), 7);
        EXPECT_EQ(g.board.at(5, 2), 7);
        EXPECT_EQ(g.board.at(5, 1), 0);
    });
    // The editor's own keys keep their commands: I inverts, the arrows
    // move the board; the cursor stays on its cell, drawn over the board.
    headless::key("I");
    headless::call([] {
        EXPECT_EQ(session().game.state.position.tileCount, 94);
        EXPECT_TRUE(cursorOn({1, 1}));
    });
    headless::arrow(kRight);
    headless::call([] {
        EXPECT_EQ(session().game.board.at(3, 2), 0) << "the board moved right";
        EXPECT_TRUE(cursorOn({1, 1}));
    });
    // F10 opens the first menu, stepped by the keys: "New".
    headless::key(std::string(kMenuKey));
    headless::call([] { EXPECT_EQ(headless::said(), "Edit menu: New; Open...; Save; Save As...; Play; Exit"); });
    headless::type("K ");
    headless::call([] {
        EXPECT_EQ(session().game.state.position.tileCount, 0);
        EXPECT_FALSE(session().view.cursorShown);
    });
    expectSays("L", "row 1, column 1, empty cell");
    // The pointer over the board takes the cursor away.
    headless::move(300, 300);
    headless::settle();
    headless::call([] {
        EXPECT_FALSE(session().view.cursorShown);
        EXPECT_FALSE(cursorOn({1, 1}));
    });
    testing::runScript();
}

TEST_F(KeysAlone, TheControllerMovesTheEditorsCursor) {
    using B = platform::PadButton;
    headless::key(" ");
    headless::key("E");
    headless::pad({B::Right, B::Down, B::Right, B::Up, B::A});
    headless::call([] {
        EXPECT_EQ(platform::InputFocus::Editor, headless::focus());
        EXPECT_EQ(session().view.cursor, (Cell{2, 1}));
        EXPECT_EQ(session().game.board.at(2, 1), 7);
        EXPECT_EQ(session().game.state.position.tileCount, 1);
    });
    // B never leaves the editor; Start opens its first menu.
    headless::pad({B::B, B::Start});
    headless::call([] { EXPECT_EQ(headless::said().rfind("Edit menu: ", 0), 0u) << headless::said(); });
    headless::pad({B::B});
    testing::runScript();
}

// The hint's move and the cursor's cell, as said: row and column each.
struct SaidCell {
    int row = 0, col = 0;
};
std::optional<SaidCell> cursorSaid(const std::string& s) {
    static const std::regex cell("^row (\\d+), column (\\d+), .*");
    std::smatch m;
    if (!std::regex_match(s, m, cell)) return std::nullopt;
    return SaidCell{std::stoi(m[1]), std::stoi(m[2])};
}
std::optional<SaidCell> hintSaid(const std::string& s) {
    static const std::regex hint("^move the \\w+ tile at row \\d+, column \\d+ to row (\\d+), column (\\d+)$");
    std::smatch m;
    if (!std::regex_match(s, m, hint)) return std::nullopt;
    return SaidCell{std::stoi(m[1]), std::stoi(m[2])};
}

// A player who cannot see the screen plays a game on board 7 from the
// title to its end with the keys alone, by what the game says: the main
// menu's frame to "Preference", the dialog's frame to "Single", the
// editor's cursor and its menu by F10 to "Play" (one tile: back to the
// main menu), the frame to board 7, then on the board the hint (T) and
// the cursor to the cell it names, Space, until one tile is left.
TEST_F(KeysAlone, FromTheTitleToAFinishedGameOnBoardSeven) {
    // The hint thinks as much as the game lets it.
    session().hintBudget = HintBudget{};
    headless::key(" ");
    expectSays("K", "board 1, hexagonal, 104 tiles");
    expectSays("KKKKKLL", "Preference button");
    headless::key(" ");
    expectSays("J", "OK button");
    expectSays("JJJIIII", "Single, not chosen");
    expectSays(" ", "Single, chosen");
    headless::key(std::string(1, kEnter));
    headless::call([] {
        EXPECT_EQ(session().preferences.colourCount, 1);
        EXPECT_TRUE(menuFrameOn(2, 5)) << "the frame back on Preference";
    });
    expectSays("L", "Edit Board button");
    headless::key(" ");
    expectSays("L", "row 1, column 1, empty cell");
    expectSays(" ", "row 1, column 1, tile, 1 tile");
    headless::key(std::string(kMenuKey));
    expectSays("KKKKK", "Play");
    headless::key(std::string(1, kEnter));
    expectSays("L", "board 1, hexagonal, 104 tiles");  // the main menu afresh
    expectSays("LK", "board 7, hexagonal, 60 tiles");
    headless::key(std::string(1, kEnter));
    headless::call([] {
        const GameState& s = session().game.state;
        EXPECT_EQ(s.setup.boardNumber, 7);
        EXPECT_EQ(s.setup.gameColourCount, 1);
        EXPECT_EQ(s.position.tileCount, 60);
    });
    headless::key("J");  // shows the cursor

    // On the board: from what was said last, the next key. The steps run
    // inside runProgram below, while all of these live.
    bool finished = false;
    int keys = 0;
    SaidCell cursor;
    std::optional<SaidCell> target;
    std::function<void()> step;
    step = [&] {
        const GameState& s = session().game.state;
        if (s.progress.gameOver) {
            ASSERT_EQ(s.position.tileCount, 1) << "the game ended stuck";
            finished = true;
            // "You did it!", then the best player's name, and "Exit".
            EXPECT_EQ(headless::said(), "You did it!");
            headless::key(" ");
            headless::call([] { EXPECT_EQ(headless::said(), "You're the best player. Name:"); });
            headless::type("KEYS");
            headless::key(std::string(1, kEnter));
            headless::key("X");
            return;
        }
        ASSERT_LT(++keys, 3000) << "no end in sight, the cursor at " << cursor.row << "," << cursor.col;
        const std::string said = headless::said();
        if (const auto c = cursorSaid(said)) cursor = *c;
        std::string key;
        if (const auto h = hintSaid(said)) target = *h;
        if (!target) {
            ASSERT_TRUE(said.rfind("Tile ", 0) == 0 || cursorSaid(said) || said.rfind("moved to ", 0) == 0)
                << "the hint said: " << said;
            key = "T";
        } else if (cursor.row != target->row) {
            key = cursor.row < target->row ? "K" : "I";
        } else if (cursor.col != target->col) {
            key = cursor.col < target->col ? "L" : "J";
        } else {
            key = " ";  // on the hint's landing cell: the move
            target.reset();
        }
        headless::key(key);
        headless::call(step);
    };
    headless::call(step);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(headless::scriptDone()) << headless::stepsLeft() << " steps left";
    EXPECT_TRUE(finished);
    const GameState& s = session().game.state;
    EXPECT_EQ(s.position.tileCount, 1);
    EXPECT_EQ(s.progress.moveCount, session().game.history.historyCount);
    // Each move took the hint, the cursor's way there and Space.
    EXPECT_GT(keys, 3 * s.progress.moveCount);
    EXPECT_NE(testing::bytesOf("VORENDAL.HIS").find("KEYS"), std::string::npos) << "the name kept";
}

}  // namespace
}  // namespace vorendal
