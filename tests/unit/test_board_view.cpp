// Cells on the screen, pixels back to cells, marks and the status panel.
#include <gtest/gtest.h>

#include "app/session.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "model/clock.h"
#include "ui/screen_frames.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;

// The cases sit on cell edges. In the hexagonal grid (217, 192) is the last pixel of cell (5, 3),
// at +35,+31 from its corner, and x = 218 belongs to column 6. Points left of or above the grid
// give -1, so the division has to round down, not towards zero.
TEST(CellGeometry, PixelsAndCells) {
    struct Case {
        int hex, x, y, col, row;
    } cases[] = {
        {1, 182, 161, 5, 3}, {1, 217, 192, 5, 3}, {1, 218, 161, 6, 3}, {1, 30, 100, -1, 1},
        {1, 100, 64, 0, -1}, {0, 109, 134, 1, 1}, {0, 73, 99, 0, 1},   {0, 74, 99, 1, 1},
    };
    for (const Case& c : cases) {
        const Cell got = pixelToCell(c.hex, c.x, c.y);
        EXPECT_EQ(got.col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(got.row, c.row) << c.x << "," << c.y;
    }
    EXPECT_EQ(cellToPixel(1, {5, 3}).x, 182);
    EXPECT_EQ(cellToPixel(1, {5, 3}).y, 161);
    // Each row down moves the hexagonal grid 18 pixels left and 32 down: six rows below (5, 3) is
    // x = 182 - 108 = 74 and y = 161 + 192 = 353.
    EXPECT_EQ(cellToPixel(1, {5, 9}).x, 74);
    EXPECT_EQ(cellToPixel(1, {5, 9}).y, 353);
    EXPECT_EQ(cellToPixel(0, {1, 1}).x, 74);
    // The square grid has no shift and rows 36 apart: row 1 starts at y = 99, row 8 at 99 + 7 * 36
    // = 351.
    EXPECT_EQ(cellToPixel(0, {12, 8}).y, 351);
}

TEST(CellGeometry, ClickAreasTileThePlane) {
    for (int hex : {0, 1}) {
        const int h = hex ? 32 : 36;
        // In the hexagonal grid {1, 9} lies four columns left of x = 74, at -70, so negative
        // pixels are covered too.
        for (Cell c : {Cell{3, 2}, Cell{7, 5}, Cell{1, 9}}) {
            const Pixel p = cellToPixel(hex, c);
            for (int dy = 0; dy < h; ++dy)
                for (int dx = 0; dx < 36; ++dx) {
                    const Cell got = pixelToCell(hex, p.x + dx, p.y + dy);
                    ASSERT_EQ(got, c) << "hex " << hex << " at +" << dx << ",+" << dy;
                }
        }
    }
}

class BoardMarks : public testing::GameTest {
protected:
    // The graphics mode, palette, pictures and menus must be ready before installBoard, which
    // draws at once. Columns and rows count from 1: the jumping tile is {2, 2}, the empty cell {4,
    // 2}.
    void SetUp() override {
        GameTest::SetUp();
        testing::enterTestGraphics();
        // A red tile that can jump a yellow onto an empty cell, east.
        testing::installBoard(1, {".....", ".1301", "....."});
    }
};

TEST_F(BoardMarks, SelectionDotWithWhiteCentreOnTheSelectedTile) {
    session().view.selectedCell = {2, 2};
    session().view.markState = kSelection;
    // Works from selectedCell and markState, so both are set first. It marks the tile and the cell
    // it can land on.
    markSelection(session().game, session().view);
    const Pixel sel = cellToPixel(1, {2, 2});
    const Pixel land = cellToPixel(1, {4, 2});
    EXPECT_EQ(pixel(sel.x + 15, sel.y + 15), 15);
    EXPECT_EQ(pixel(sel.x + 12, sel.y + 15), 0);
    EXPECT_EQ(pixel(land.x + 15, land.y + 15), 0);
    EXPECT_EQ(pixel(land.x + 12, land.y + 14), 0);
    EXPECT_NE(pixel(land.x + 12, land.y + 12), 0) << "the dot's corners are cut";
    // markMap is indexed row first, unlike Cell: [2][4] is the landing cell {4, 2}.
    EXPECT_EQ(session().view.markMap[2][2], 1);
    EXPECT_EQ(session().view.markMap[2][4], 1);
    EXPECT_EQ(session().view.markMap[2][5], 0);

    clearMarks(session().game, session().view);
    EXPECT_EQ(session().view.markState, kNoMarks);
    EXPECT_EQ(session().view.markMap[2][2], 0);
    EXPECT_EQ(session().view.markMap[2][4], 0);
    EXPECT_NE(pixel(sel.x + 15, sel.y + 15), 15);
}

TEST_F(BoardMarks, ShowAllMarksHaveNoCentreAndSurviveARedraw) {
    session().view.selectedCell = {2, 2};
    session().view.markState = kShowAll;
    drawMark(session().game, session().view, {2, 2});
    const Pixel p = cellToPixel(1, {2, 2});
    EXPECT_EQ(pixel(p.x + 15, p.y + 15), 0);
    EXPECT_EQ(session().view.markMap[2][2], 2);
    // Wipes the pixels but not the marks held in the view, from which drawGameScreen must paint
    // the dot again.
    clearScreen();
    drawGameScreen(session().menus, session().game, session().view);
    EXPECT_EQ(pixel(p.x + 15, p.y + 15), 0);
    EXPECT_EQ(pixel(p.x + 12, p.y + 15), 0);
}

// Seconds are cut, not rounded, so 59.7 shows 00:59. Minutes wrap at 100: 7500 seconds are 125
// minutes and show as 25:00.
TEST(StatusPanel, FieldsAndClock) {
    EXPECT_EQ(numberField(7), "   7 ");
    EXPECT_EQ(numberField(123), " 123 ");
    struct Case {
        double elapsed;
        const char* shown;
    } cases[] = {{0, "00:00"}, {59.7, "00:59"}, {60.0, "01:00"}, {187, "03:07"},
                 {3599, "59:59"}, {6000, "00:00"}, {7500, "25:00"}};
    for (const Case& c : cases) EXPECT_EQ(clockText(c.elapsed), c.shown) << c.elapsed;
}

// The game starts 10 seconds before midnight and the clock reads 15 seconds after it. The start
// moves back by a day, 86390 - 86400 = -10, so the elapsed time is 15 + 10 = 25 seconds.
TEST_F(BoardMarks, ClockAcrossMidnight) {
    session().game.state.clock.startTime = 86390;
    session().game.state.clock.clockTime = 15;
    showTime(readClock(session().game.state.clock));
    EXPECT_EQ(textAt(24, 68, 5), "00:25");
    EXPECT_FLOAT_EQ(session().game.state.clock.startTime, -10);
    EXPECT_FLOAT_EQ(session().game.state.clock.shownTime, 15);
}

TEST_F(BoardMarks, PanelLabelsValuesAndCountingField) {
    EXPECT_EQ(textAt(7, 68, 4), "Tile");
    EXPECT_EQ(testing::textColourAt(7, 68), 7);
    EXPECT_EQ(textAt(8, 67, 5), "   3 ");
    // The field starts at column 67 with three blanks, so its digit stands in column 70; a blank
    // cell would give -1.
    EXPECT_EQ(testing::textColourAt(8, 70), 15);
    EXPECT_EQ(textAt(15, 67, 8), "Possible");
    // installBoard has reset the count, so the field shows dashes until possibleReady is set.
    EXPECT_EQ(textAt(16, 67, 6), "  --  ");
    session().game.state.position.possibleReady = true;
    session().game.state.position.possibleCount = 4;
    showPossible(session().game.state.position);
    EXPECT_EQ(textAt(16, 67, 6), "   4  ");
    EXPECT_EQ(textAt(20, 68, 6), "Normal");
    EXPECT_EQ(textAt(5, 12, 8), "Vorendal");
    EXPECT_EQ(textAt(5, 24, 6), "  Move");
    // The emblem: its three colours around (52,72).
    int seen[16] = {};
    // A square of 21 by 21 pixels; it is enough that each of the three colours turns up somewhere
    // in it.
    for (int y = 62; y <= 82; ++y)
        for (int x = 42; x <= 62; ++x) ++seen[pixel(x, y)];
    EXPECT_GT(seen[9], 0);
    EXPECT_GT(seen[11], 0);
    EXPECT_GT(seen[13], 0);
}

}  // namespace
}  // namespace vorendal
