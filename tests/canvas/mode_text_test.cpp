// Graphics mode, palette, the changed flag and the text grid.
#include "canvas_fixture.h"
#include "display/font.h"

namespace vorendal::test {
namespace {

// Levels run from 0 to 63, as the frame's palette holds them.
struct Rgb {
    int r, g, b;
};

Rgb paletteEntry(int k) {
    const auto& p = platform::frame().palette[k];
    return {p[0], p[1], p[2]};
}

using ModeTest = CanvasTest;

TEST_F(ModeTest, EnterStartsBlankWithStandardPaletteWhiteTextAndHomeCursor) {
    // Entering has already happened in SetUp, so picture, palette, colour and cursor are all
    // altered first; the second entry must undo each of them.
    fillBox(10, 10, 300, 200, 9);
    setPalette(kGamePalette);
    setTextColour(4);
    moveTextCursor(12, 40);

    ASSERT_TRUE(enterGraphicsMode());

    EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight);
    EXPECT_EQ(canvas.textColour, 15);
    EXPECT_EQ(canvas.cursorRow, 1);
    EXPECT_EQ(canvas.cursorCol, 1);
    const Rgb brown = paletteEntry(6), lightBlue = paletteEntry(9), white = paletteEntry(15);
    // Rgb has no comparison of its own, so the parts go into vectors, which gtest can compare and
    // print. The outer parentheses hide the commas from the macro.
    EXPECT_EQ((std::vector{brown.r, brown.g, brown.b}), (std::vector{42, 21, 0}));
    EXPECT_EQ((std::vector{lightBlue.r, lightBlue.g, lightBlue.b}), (std::vector{21, 21, 63}));
    EXPECT_EQ((std::vector{white.r, white.g, white.b}), (std::vector{63, 63, 63}));
}

TEST_F(ModeTest, EnterFailsWithoutADisplay) {
    // SetUp has already entered with a working display, so the test starts over before taking it
    // away.
    headless::reset();
    headless::setDisplayAvailable(false);
    EXPECT_FALSE(enterGraphicsMode());
}

TEST_F(ModeTest, GamePaletteShowsTheTableColours) {
    setPalette(kGamePalette);
    // red, green, blue of every entry as the game's colour table lists them
    const Rgb table[16] = {
        {0, 0, 0},    {40, 0, 0},  {40, 25, 0}, {40, 40, 0},  {0, 40, 0},   {0, 0, 40},
        {40, 0, 40},  {40, 40, 40}, {20, 20, 20}, {63, 0, 0},  {63, 40, 0},  {63, 63, 0},
        {0, 63, 0},   {0, 0, 63},  {63, 0, 63}, {63, 63, 63},
    };
    // The table is written out by hand rather than unpacked from kGamePalette, so a wrong packing
    // order there would show up as swapped red and blue.
    for (int k = 0; k < 16; ++k) {
        const Rgb got = paletteEntry(k);
        EXPECT_EQ((std::vector{got.r, got.g, got.b}),
                  (std::vector{table[k].r, table[k].g, table[k].b}))
            << "colour " << k;
    }
}

TEST_F(ModeTest, LeaveRestoresStandardPaletteAndClears) {
    setPalette(kGamePalette);
    fillBox(0, 0, 100, 100, 3);
    leaveGraphicsMode();
    EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight);
    for (int k = 0; k < 16; ++k) {
        // Red sits in the low bits, green from bit 8 and blue from bit 16. A value of 5418, which
        // is 42 + 21 * 256, unpacks to 42, 21, 0.
        const int32_t v = kStandardPalette[k];
        const Rgb got = paletteEntry(k);
        EXPECT_EQ((std::vector{got.r, got.g, got.b}),
                  (std::vector<int>{v & 63, (v >> 8) & 63, (v >> 16) & 63}));
    }
}

// The flag is raised by a pixel or palette entry getting a different value, not by the mere call.
// It stays up until lowered, so the test lowers it before each new check.
TEST_F(ModeTest, ChangedOnlyWhenSomethingChanges) {
    setPalette(kGamePalette);
    fillBox(20, 20, 60, 60, 7);
    moveTextCursor(24, 68);
    printText("03:07");
    platform::frame().changed = false;

    // The same picture again: nothing to present.
    setPalette(kGamePalette);
    fillBox(20, 20, 60, 60, 7);
    drawLine(20, 20, 60, 60, 7);
    // Printing moved the cursor on by five columns, so it must go back for the text to land on the
    // same cells.
    moveTextCursor(24, 68);
    printText("03:07");
    floodFill(30, 30, 7);
    EXPECT_FALSE(platform::frame().changed);

    moveTextCursor(24, 68);
    // Only the last digit differs from the text on the screen, and that is enough.
    printText("03:08");
    EXPECT_TRUE(platform::frame().changed);
    platform::frame().changed = false;
    setPixel(5, 5, 1);
    EXPECT_TRUE(platform::frame().changed);
    platform::frame().changed = false;
    setPalette(kStandardPalette);
    EXPECT_TRUE(platform::frame().changed);
}

using TextTest = CanvasTest;

// The cell at (row, col) shows glyph `ch` in colour c on black.
void expectCell(int row, int col, unsigned char ch, int c) {
    // Rows and columns count from 1 and a cell is 8 by 16 pixels, so row 7, column 68 has its top
    // left pixel at (536,96).
    const int left = (col - 1) * 8, top = (row - 1) * 16;
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 8; ++dx) {
            const bool set = kFont8x16[ch][dy] & (0x80 >> dx);
            // Pixels outside the glyph must be black, since text paints its whole cell. A failed
            // ASSERT leaves only this helper, and the calling test goes on.
            ASSERT_EQ(platform::frame().pixels[top + dy][left + dx], set ? c : 0)
                << "row " << row << " col " << col << " at " << dx << "," << dy;
        }
}

TEST_F(TextTest, PrintTextCoversExactlyItsCellsOverAPicture) {
    fillBox(500, 80, 600, 130, 12);
    setTextColour(7);
    moveTextCursor(7, 68);
    printText("Tile");

    for (int i = 0; i < 4; ++i) expectCell(7, 68 + i, "Tile"[i], 7);
    // Cells of blank glyphs would match a blank font table as well, so this makes sure that
    // something was really drawn.
    EXPECT_GT(count([](int x, int y) { return px(x, y) == 7; }), 20);
    // Everything else of the picture stays as it was.
    const int outside = count([](int x, int y) {
        const bool inText = x >= 536 && x <= 567 && y >= 96 && y <= 111;
        return !inText && px(x, y) == 12;
    });
    // The four cells lie wholly inside the 101 by 51 box and cover 32 by 16 of it: 5151 - 512
    // leaves 4639 pixels untouched.
    EXPECT_EQ(outside, 101 * 51 - 32 * 16);
    EXPECT_EQ(canvas.cursorRow, 7);
    EXPECT_EQ(canvas.cursorCol, 72);
}

TEST_F(TextTest, CurrentColourPrintsInTextColour) {
    setTextColour(11);
    // currentColour is not a palette index but stands for the text colour set before, here 11.
    fillBox(0, 0, 7, 15, currentColour);
    EXPECT_EQ(countColour(11), 8 * 16);
}

TEST_F(TextTest, PrintLineEndsAtColumnOneOfTheNextRow) {
    moveTextCursor(3, 10);
    printLine("Index");
    EXPECT_EQ(canvas.cursorRow, 4);
    EXPECT_EQ(canvas.cursorCol, 1);
    // The text starts at column 10, so its fifth letter is in column 14.
    expectCell(3, 14, 'x', 15);
}

TEST_F(TextTest, TabTo) {
    struct Case {
        int col, n, row, cols;  // start column, target; row and cells blanked after
    };
    const Case cases[] = {
        {40, 35, 6, 34},  // past the target: next row, then 34 spaces
        {10, 35, 5, 25},  // before it: spaces on the same row
        {35, 35, 5, 0},   // at it: nothing
    };
    for (const Case& c : cases) {
        // Spaces paint black cells, which would not show on a blank screen; on colour 12 each one
        // can be counted.
        fillBox(0, 0, 639, 479, 12);
        moveTextCursor(5, c.col);
        tabTo(c.n);
        EXPECT_EQ(canvas.cursorRow, c.row);
        EXPECT_EQ(canvas.cursorCol, c.n);
        // On the same row the blanks begin at the old cursor, after a row change at column 1.
        const int start = c.row == 5 ? c.col : 1;
        EXPECT_EQ(countColour(0), c.cols * 8 * 16) << "from column " << c.col;
        // At the target nothing is written, so there are no first and last cells to look at.
        if (c.cols > 0) {
            expectCell(c.row, start, ' ', 15);
            expectCell(c.row, c.n - 1, ' ', 15);
        }
    }
}

TEST_F(TextTest, TextOffTheGridIsClipped) {
    fillBox(0, 0, 639, 479, 12);
    moveTextCursor(30, 79);
    printText("abcdef");  // 'a' and 'b' fit, the rest is beyond column 80
    expectCell(30, 79, 'a', 15);
    expectCell(30, 80, 'b', 15);
    // Two cells of 128 pixels are all that may differ. Even a space printed in the wrong place
    // would lower this count, and so would wrapping to another row.
    EXPECT_EQ(countColour(12), kScreenWidth * kScreenHeight - 2 * 8 * 16);

    printLine("more");
    printLine("and more");  // below row 30
    // Row 0 and column 0 are already off the grid, as both count from 1.
    moveTextCursor(0, 0);
    printText("x");
    moveTextCursor(-5, 200);
    printText("y");
    tabTo(500);
    EXPECT_EQ(countColour(12), kScreenWidth * kScreenHeight - 2 * 8 * 16);
}

TEST_F(TextTest, ControlCharactersDrawTheirGlyph) {
    moveTextCursor(2, 1);
    // The newline and the tab take one cell each and do not move the cursor in any other way. The
    // last byte is above 127, so it has to be read as unsigned to find glyph 251.
    printText(std::string_view("\x04\n\t\xfb", 4));
    expectCell(2, 1, 4, 15);
    expectCell(2, 2, '\n', 15);
    expectCell(2, 3, '\t', 15);
    expectCell(2, 4, 251, 15);
    EXPECT_EQ(canvas.cursorRow, 2);
    EXPECT_EQ(canvas.cursorCol, 5);
}

TEST_F(TextTest, ClearScreenKeepsColourAndPalette) {
    setPalette(kGamePalette);
    setTextColour(7);
    moveTextCursor(9, 9);
    printText("x");
    clearScreen();
    EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight);
    EXPECT_EQ(canvas.cursorRow, 1);
    EXPECT_EQ(canvas.cursorCol, 1);
    EXPECT_EQ(canvas.textColour, 7);
    // Green 25 is entry 2 of the game palette, so clearing did not bring the standard one back, as
    // leaving graphics mode does.
    EXPECT_EQ(paletteEntry(2).g, 25);
}

}  // namespace
}  // namespace vorendal::test
