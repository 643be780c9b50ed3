#include "tests/support/harness.h"

#include <unistd.h>

#include <cstdlib>

#include "app/world.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "display/font.h"
#include "display/status_panel.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "ui/menus.h"

namespace vorendal::testing {

namespace fs = std::filesystem;

void GameTest::SetUp() {
    headless::reset();
    resetWorld();
    home = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vorendal-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::current_path(dir);
}

void GameTest::TearDown() {
    fs::current_path(home);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void GameTest::providePictures() { fs::copy_file(VORENDAL_PIC_FILE, dir / "VORENDAL.PIC"); }

void enterTestGraphics() {
    ASSERT_TRUE(enterGraphicsMode());
    setPalette(kGamePalette);
    ASSERT_TRUE(loadTilePictures(VORENDAL_PIC_FILE));
    readMenus(MenuSetId::Game);
}

int pixel(int x, int y) { return platform::frame().pixels[y][x]; }

std::string textAt(int row, int col, int length) {
    std::string out;
    for (int k = 0; k < length; ++k) {
        const int x0 = (col + k - 1) * 8, y0 = (row - 1) * 16;
        int best = '?';
        for (int ch = 0; ch < 256; ++ch) {
            bool same = true;
            for (int y = 0; y < 16 && same; ++y)
                for (int x = 0; x < 8 && same; ++x) {
                    const bool set = (kFont8x16[ch][y] >> (7 - x)) & 1;
                    same = set == (pixel(x0 + x, y0 + y) != 0);
                }
            if (same) {
                best = ch;
                break;
            }
        }
        // A blank cell reads as a space rather than the first blank glyph.
        if (best == 0 || best == 255) best = ' ';
        out += static_cast<char>(best);
    }
    return out;
}

int textColourAt(int row, int col) {
    const int x0 = (col - 1) * 8, y0 = (row - 1) * 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (pixel(x0 + x, y0 + y) != 0) return pixel(x0 + x, y0 + y);
    return -1;
}

void layBoard(Board& b, int hexGrid, const std::vector<std::string>& rows) {
    fillNoCell(b);
    for (int r = 0; r < kBoardRows; ++r) b.at(kHeaderCol, r) = 0;
    b.at(kHeaderCol, 1) = static_cast<int16_t>(hexGrid);
    b.at(kHeaderCol, 10) = kNoCell;
    for (int r = 1; r <= rowCount(hexGrid); ++r) {
        b.at(kFirstCol, r) = 17;
        b.at(kLastCol, r) = 0;
        if (r - 1 >= static_cast<int>(rows.size())) continue;
        const std::string& line = rows[r - 1];
        for (int i = 0; i < static_cast<int>(line.size()) && i < 16; ++i) {
            const char ch = line[i];
            if (ch == '#' || ch == ' ') continue;
            const int c = i + 1;
            b.at(c, r) = ch == '.' ? 0 : static_cast<int16_t>(ch - '0');
            if (c < b.at(kFirstCol, r)) b.at(kFirstCol, r) = static_cast<int16_t>(c);
            if (c > b.at(kLastCol, r)) b.at(kLastCol, r) = static_cast<int16_t>(c);
        }
    }
}

void installBoard(int hexGrid, const std::vector<std::string>& rows, int colourLimit) {
    Game fresh;
    fresh.state = game.state;
    layBoard(fresh.board, hexGrid, rows);
    GameState& s = fresh.state;
    s.boardNumber = 0;
    s.hexGrid = hexGrid;
    s.colourLimit = colourLimit;
    s.gameColourCount = colourLimit == 7 ? 7 : 6;
    s.moveCount = 0;
    s.gameOver = 0;
    s.solvedBefore = 0;
    s.bestMoves = 0;
    s.gameChanged = 0;
    rebuildTileList(fresh);
    s.tileCount = 0;
    for (int r = 1; r <= rowCount(hexGrid); ++r)
        for (int c = fresh.board.first(r); c <= fresh.board.last(r); ++c)
            if (fresh.board.at(c, r) >= 1 && fresh.board.at(c, r) <= 7) ++s.tileCount;
    resetPossibleCount(fresh);
    game = fresh;
    resetMarks();
    game.state.startTime = game.state.clockTime = game.state.lastMoveTime = now();
    drawGameScreen(game);
}

Point cellCentre(int hexGrid, Cell c) {
    const Pixel p = cellToPixel(hexGrid, c);
    return {p.x + 16, p.y + 16};
}

void continuePastTitle() { headless::key(" "); }

}  // namespace vorendal::testing
