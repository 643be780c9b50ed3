// The board cursor: the game played with the keys alone, as a player
// without a mouse plays it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/session.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::pixel;

class BoardCursor : public testing::PlayTest {
protected:
    // Whether the cursor's frame is drawn on the cell: white, black, black,
    // white from its rim inwards, read on its left and its right side.
    static bool frameOn(Cell c) {
        const Pixel p = cellToPixel(session().game.state.position.hexGrid, c);
        for (int i = 0; i < 4; ++i) {
            const int want = i == 0 || i == 3 ? 15 : 0;
            if (pixel(p.x + i, p.y + 16) != want || pixel(p.x + 31 - i, p.y + 9) != want) return false;
        }
        return true;
    }
    // Whether the cell shows its own picture, untouched.
    static bool showsPicture(Cell c) {
        const Pixel p = cellToPixel(session().game.state.position.hexGrid, c);
        std::array<uint16_t, 258> shown{};
        captureBlock(p.x, p.y, p.x + 31, p.y + 31, shown);
        const int code = session().game.board.at(c);
        for (int w = 0; w < 258; ++w)
            if (shown[w] != tilePictures[code * kPictureStride + w]) return false;
        return true;
    }
    // The frame on `at` and on no other cell of the board.
    static void expectFrameOnlyOn(Cell at, const std::string& where) {
        const Game& g = session().game;
        for (int r = 1; r <= rowCount(g.state.position.hexGrid); ++r)
            for (int c = g.board.first(r); c <= g.board.last(r); ++c) {
                if (g.board.at(c, r) >= kNoCell) continue;
                EXPECT_EQ(frameOn({c, r}), (Cell{c, r} == at)) << where << " cell " << c << "," << r;
            }
    }
};

TEST_F(BoardCursor, MovesOverTheCellsOfBothGrids) {
    // Rows from 1. Hexagonal cell centres are 36 col - 18 row + 72 apart
    // in x, square ones 36 col + 54: ties fall between the two grids' rows.
    const std::vector<std::string> hex = {
        ".111",    // cells 2 3 4: x 126 162 198
        "..1011",  // cells 3 4(empty) 5 6: x 144 180 216 252
        "..1.1",   // cells 3 5, a hole at 4: x 126 198
        "",        // no cell
        "...1",    // cell 4: x 126
    };
    const std::vector<std::string> square = {
        "1.11",   // cells 1 3 4: x 90 162 198
        ".1101",  // cells 2 3 4(empty) 5: x 126 162 198 234
        "", "", "", "", "",
        "11",     // cells 1 2: x 90 126
    };
    struct Case {
        const char* name;
        int hexGrid;
        const char* keys;  // after the first key, which shows the cursor
        Cell at;
    } cases[] = {
        {"hex: shown on the first cell of the top row", 1, "", {2, 1}},
        {"hex: right", 1, "L", {3, 1}},
        {"hex: right to the row's end, then stays", 1, "LLL", {4, 1}},
        {"hex: left edge stays", 1, "J", {2, 1}},
        {"hex: top edge stays", 1, "I", {2, 1}},
        {"hex: down onto the nearest", 1, "K", {3, 2}},
        {"hex: down between two, the left one", 1, "LK", {3, 2}},
        {"hex: down onto an empty cell", 1, "LLK", {4, 2}},
        {"hex: along a row over the empty cell", 1, "LLKLL", {6, 2}},
        {"hex: right edge of a lower row stays", 1, "LLKLLL", {6, 2}},
        {"hex: down, far from the row's cells", 1, "LLKLLK", {5, 3}},
        {"hex: left over a hole", 1, "LLKLLKJ", {3, 3}},
        {"hex: down over a row without cells", 1, "LLKLLKJK", {4, 5}},
        {"hex: bottom edge stays", 1, "LLKLLKJKK", {4, 5}},
        {"hex: up over a row without cells", 1, "LLKLLKJKI", {3, 3}},
        {"hex: up between two, the left one", 1, "LLKLLKI", {4, 2}},
        {"hex: small letters", 1, "llk", {4, 2}},
        {"square: right over a hole", 0, "L", {3, 1}},
        {"square: right edge stays", 0, "LLL", {4, 1}},
        {"square: down onto the nearest", 0, "K", {2, 2}},
        {"square: up between two, the left one", 0, "KI", {1, 1}},
        {"square: down onto an empty cell", 0, "LLK", {4, 2}},
        {"square: right edge of a lower row stays", 0, "KLLLL", {5, 2}},
        {"square: down over rows without cells", 0, "KK", {2, 8}},
        {"square: bottom edge stays", 0, "KKK", {2, 8}},
        {"square: up over rows without cells", 0, "KKI", {2, 2}},
        {"square: left edge stays", 0, "KKJ", {1, 8}},
    };
    for (const Case& c : cases) {
        restart();
        play(c.hexGrid, c.hexGrid ? hex : square);
        headless::key("J");
        headless::type(c.keys);
        headless::call([&] {
            EXPECT_TRUE(session().view.cursorShown) << c.name;
            EXPECT_EQ(session().view.cursor, c.at) << c.name;
            expectFrameOnlyOn(c.at, c.name);
            // Moving it selects nothing and moves nothing.
            EXPECT_EQ(session().view.markState, kNoMarks) << c.name;
            EXPECT_EQ(session().game.state.progress.moveCount, 0) << c.name;
        });
        SCOPED_TRACE(c.name);
        testing::runScript();
    }
}

TEST_F(BoardCursor, TheFirstKeyOnlyShowsIt) {
    for (const char* first : {"L", "K", " ", "j"}) {
        restart();
        play(1, {".1101"});
        headless::key(first);
        headless::call([&] {
            EXPECT_TRUE(session().view.cursorShown) << first;
            EXPECT_EQ(session().view.cursor, (Cell{2, 1})) << first;
            EXPECT_TRUE(frameOn({2, 1})) << first;
            EXPECT_EQ(session().view.markState, kNoMarks) << first;
        });
        SCOPED_TRACE(first);
        testing::runScript();
    }
}

TEST_F(BoardCursor, SpaceSelectsDeselectsAndJumps) {
    play(1, {".1101"});
    headless::key(" ");  // shows it on (2,1)
    headless::key(" ");
    headless::call([] {
        EXPECT_EQ(session().view.markState, kSelection);
        EXPECT_EQ(session().view.selectedCell, (Cell{2, 1}));
        EXPECT_EQ(session().view.markMap[1][4], kSelection);
        // The selection's dot with its white centre, inside the frame.
        const Pixel p = cellToPixel(1, {2, 1});
        EXPECT_EQ(pixel(p.x + 12, p.y + 15), 0);
        EXPECT_EQ(pixel(p.x + 15, p.y + 15), 15);
        EXPECT_TRUE(frameOn({2, 1}));
    });
    headless::key(" ");
    headless::call([] { EXPECT_EQ(session().view.markState, kNoMarks); });
    headless::type(" LL");  // select, go to the landing cell
    headless::call([] {
        EXPECT_EQ(session().view.cursor, (Cell{4, 1}));
        // The landing dot stays readable under the frame.
        const Pixel p = cellToPixel(1, {4, 1});
        EXPECT_EQ(pixel(p.x + 15, p.y + 15), 0);
        EXPECT_EQ(pixel(p.x + 12, p.y + 15), 0);
        EXPECT_TRUE(frameOn({4, 1}));
    });
    headless::key(" ");
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 1);
        EXPECT_EQ(session().game.board.at(4, 1), 1);
        EXPECT_EQ(session().game.board.at(2, 1), 0);
        EXPECT_EQ(session().view.markState, kNoMarks);
        EXPECT_EQ(session().view.cursor, (Cell{4, 1}));
        EXPECT_TRUE(frameOn({4, 1}));
        EXPECT_TRUE(showsPicture({3, 1}));
    });
    testing::runScript();
}

// The cells the cursor leaves show their marks again as they were drawn:
// a landing cell's black dot, the selected tile's dot with its white
// centre, Show All Move's dots without one.
TEST_F(BoardCursor, TheMarksItPassesOverStayAsDrawn) {
    // (3,1) jumps onto (1,1) and onto (5,1).
    play(0, {"01110", "00000"});
    // The middle of the cell: -1 no dot, else the colour of the dot's centre.
    const auto dotAt = [](Cell c) {
        const Pixel p = cellToPixel(0, c);
        for (const auto& [x, y] : {std::pair{12, 15}, {19, 16}, {14, 12}, {17, 19}, {13, 13}, {18, 18}})
            if (pixel(p.x + x, p.y + y) != 0) return -1;
        const int centre = pixel(p.x + 15, p.y + 15);
        for (const auto& [x, y] : {std::pair{16, 15}, {15, 16}, {16, 16}})
            if (pixel(p.x + x, p.y + y) != centre) return -2;
        return centre;
    };
    // Every cell but the cursor's: its picture, or the dot of its mark.
    const auto expectMarksAsDrawn = [dotAt](const std::string& where) {
        const BoardView& v = session().view;
        int dots = 0;
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 5; ++c) {
                const Cell cell{c, r};
                if (cell == v.cursor) continue;
                EXPECT_FALSE(frameOn(cell)) << where << " cell " << c << "," << r;
                const int mark = v.markMap[r][c];
                if (mark == 0) {
                    EXPECT_TRUE(showsPicture(cell)) << where << " cell " << c << "," << r;
                    continue;
                }
                ++dots;
                const bool selected = v.markState == kSelection && cell == v.selectedCell;
                EXPECT_EQ(dotAt(cell), selected ? 15 : 0) << where << " cell " << c << "," << r;
            }
        EXPECT_GE(dots, 2) << where;
    };
    headless::key("J");
    headless::type("LL ");  // (3,1) selected
    headless::call([] {
        ASSERT_EQ(session().view.markState, kSelection);
        ASSERT_EQ(session().view.selectedCell, (Cell{3, 1}));
        ASSERT_EQ(session().view.markMap[1][1], kSelection);
        ASSERT_EQ(session().view.markMap[1][5], kSelection);
    });
    // Over a landing cell and back, across the selected tile, over the
    // other landing cell and off the row; then the same with Show All Move.
    const std::string path = "JJLLLLKIJJJJ";
    for (size_t i = 0; i < path.size(); ++i) {
        if (i == 7) {
            headless::type("a");
            headless::call([] {
                ASSERT_EQ(session().view.markState, kShowAll);
                ASSERT_EQ(session().view.markMap[1][3], kShowAll) << "the tile selected before";
            });
        }
        headless::key(std::string(1, path[i]));
        headless::call([=] {
            const std::string where = "after " + path.substr(0, i + 1);
            ASSERT_TRUE(session().view.cursorShown) << where;
            EXPECT_TRUE(frameOn(session().view.cursor)) << where;
            expectMarksAsDrawn(where);
        });
    }
    headless::call([] { EXPECT_EQ(session().view.cursor, (Cell{1, 1})); });
    testing::runScript();
}

TEST_F(BoardCursor, StaysThroughUndoRedoAndTheHint) {
    // Three tiles in a row after the first jump: still solvable.
    play(1, {".11011"});
    headless::type(" ");
    headless::type(" LL ");  // (2,1) over (3,1) onto (4,1)
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 1);
        EXPECT_TRUE(frameOn({4, 1}));
    });
    headless::arrow(kLeft);
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(session().view.cursor, (Cell{4, 1}));
        EXPECT_TRUE(session().view.cursorShown);
        expectFrameOnlyOn({4, 1}, "after undo");
    });
    headless::arrow(kRight);
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 1);
        expectFrameOnlyOn({4, 1}, "after redo");
    });
    headless::key("T");
    headless::call([] {
        EXPECT_EQ(session().view.markState, kSelection);  // the hint's marks
        EXPECT_EQ(session().view.cursor, (Cell{4, 1}));
        expectFrameOnlyOn({4, 1}, "after the hint");
    });
    testing::runScript();
}

TEST_F(BoardCursor, SeenOnEveryTileAndOnAnEmptyCell) {
    // Each code under the cursor: the frame shows on its rim, and the
    // middle, where the marks go, is the picture's.
    play(0, {"01234567", "110"}, 7);
    headless::key("J");
    for (int code = 0; code <= 7; ++code) {
        headless::call([code] {
            const Cell c{code + 1, 1};
            ASSERT_EQ(session().view.cursor, c);
            ASSERT_EQ(session().game.board.at(c), code);
            const Pixel p = cellToPixel(0, c);
            const uint16_t* picture = &tilePictures[code * kPictureStride];
            // The picture's pixel (x, y): four planes of 4 bytes a row.
            const auto pictureAt = [&](int x, int y) {
                int v = 0;
                for (int plane = 0; plane < 4; ++plane) {
                    const int byte = y * 16 + plane * 4 + x / 8;
                    const int word = picture[2 + byte / 2];
                    const int bits = byte % 2 ? word >> 8 : word & 0xff;
                    v |= ((bits >> (7 - x % 8)) & 1) << plane;
                }
                return v;
            };
            // Every 4 x 4 block of the rim: the frame changes nearly half
            // of the picture's pixels there, wherever the tile is light or dark.
            for (int b = 0; b < 8; ++b)
                for (const auto& [bx, by] : {std::pair{4 * b, 0}, {4 * b, 28}, {0, 4 * b}, {28, 4 * b}}) {
                    int changed = 0;
                    for (int y = by; y < by + 4; ++y)
                        for (int x = bx; x < bx + 4; ++x) changed += pixel(p.x + x, p.y + y) != pictureAt(x, y);
                    EXPECT_GE(changed, 7) << "code " << code << " block at " << bx << "," << by;
                }
            for (int y = 4; y <= 27; ++y)
                for (int x = 4; x <= 27; ++x)
                    ASSERT_EQ(pixel(p.x + x, p.y + y), pictureAt(x, y)) << "code " << code << " at " << x << "," << y;
        });
        headless::key("L");
    }
    testing::runScript();
}

TEST_F(BoardCursor, ThePointerTakesItAwayAndTheNextKeyBringsItBack) {
    play(0, {".1101", ".0110"});
    headless::type("JLK");  // shown on (2,1), then (3,1), then (3,2)
    // The pointer moves beside the board: the cursor stays.
    headless::move(580, 300);
    headless::settle();
    headless::call([] {
        EXPECT_TRUE(session().view.cursorShown);
        EXPECT_TRUE(frameOn({3, 2}));
    });
    // Over the board: it goes, and the cell shows its picture again.
    headless::move(300, 300);
    headless::settle();
    headless::call([] {
        EXPECT_FALSE(session().view.cursorShown);
        EXPECT_TRUE(showsPicture({3, 2}));
    });
    // The next key shows it where it was, and only that.
    headless::key("L");
    headless::call([] {
        EXPECT_TRUE(session().view.cursorShown);
        EXPECT_EQ(session().view.cursor, (Cell{3, 2}));
        EXPECT_TRUE(frameOn({3, 2}));
    });
    // A click beside the board takes it away too.
    headless::click(580, 300);
    headless::call([] {
        EXPECT_FALSE(session().view.cursorShown);
        EXPECT_TRUE(showsPicture({3, 2}));
    });
    testing::runScript();
}

TEST_F(BoardCursor, SaysWhereItStandsWhatIsSelectedAndTheHintsMove) {
    play(1, {".11011"});  // red tiles at columns 2, 3, 5 and 6 of row 1
    struct Step {
        const char* keys;
        const char* says;
    } steps[] = {
        {"J", "row 1, column 2, red tile"},
        {"L", "row 1, column 3, red tile"},
        {"L", "row 1, column 4, empty cell"},
        {"LL", "row 1, column 6, red tile"},
        {"L", "row 1, column 6, red tile"},  // the edge: said again
        {"JJJJ", "row 1, column 2, red tile"},
        {" ", "red tile at row 1, column 2 selected, 1 landing cell"},
        {"LL", "row 1, column 4, empty cell, landing cell"},
        {"JJ", "row 1, column 2, red tile, selected"},
        {" ", "red tile at row 1, column 2 deselected"},
        {"LLLL", "row 1, column 6, red tile"},
        {" ", "red tile at row 1, column 6 selected, 1 landing cell"},
        {"JJ ", "moved to row 1, column 4, now a red tile"},
    };
    for (const Step& step : steps) testing::expectSays(step.keys, step.says);
    // Undone, the hint's move is said as its marks show it.
    headless::arrow(kLeft);
    headless::key("T");
    headless::call([] {
        const BoardView& v = session().view;
        ASSERT_EQ(v.markState, kSelection);
        EXPECT_EQ(headless::said(), "move the red tile at row 1, column " + std::to_string(v.selectedCell.col) +
                                        " to row 1, column 4");
        EXPECT_EQ(v.markMap[1][4], kSelection);
    });
    testing::runScript();
}

TEST_F(BoardCursor, ANewGameStartsItOnTheFirstCellAgain) {
    testing::continuePastTitle();
    headless::type("JKKLL");
    headless::call([] { EXPECT_NE(session().view.cursor, firstBoardCell(session().game)); });
    headless::key("N");
    headless::key("J");
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(session().view.cursor, firstBoardCell(session().game));
        EXPECT_EQ(session().view.cursor.row, 1);
        EXPECT_TRUE(frameOn(session().view.cursor));
    });
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
