#include "display/board_view.h"

#include <cstdlib>
#include <optional>
#include <span>

#include "display/canvas.h"
#include "files/pictures.h"
#include "model/floor_div.h"

namespace vorendal {

// The tile pictures of VORENDAL.PIC, read once at start and only read
// afterwards: one file, one set.
PictureWords tilePictures{};

bool loadTilePictures(std::string_view fileName) {
    // Read into a local first, so a failed load leaves the present pictures as they were.
    const auto pictures = readTilePictures(fileName);
    if (!pictures) return false;
    tilePictures = *pictures;
    return true;
}

void drawPicture(int picture, int x, int y) {
    const int start = picture <= 8 ? picture * kPictureStride : kSecondEmblemWord;
    putBlock(x, y, std::span<const uint16_t>(tilePictures).subspan(start));
}

Pixel cellToPixel(int hexGrid, Cell c) {
    // On the hex grid each row shifts half a cell left: column 3, row 2 lands at x = 108 - 36 + 56
    // = 128, y = 129.
    if (hexGrid) return {36 * c.col - 18 * c.row + 56, 32 * c.row + 65};
    return {36 * c.col + 38, 36 * c.row + 63};
}

Cell pixelToCell(int hexGrid, int x, int y) {
    if (hexGrid) {
        const int row = floorDiv(y - 65, 32);
        // floor(((x - 56) / 18 + row) / 2) is floor((x - 56 + 18 row) / 36)
        return {floorDiv(x - 56 + 18 * row, 36), row};
    }
    // Rounding down matters left of and above the board: x = 37 gives column -1, where plain
    // division would give 0.
    return {floorDiv(x - 38, 36), floorDiv(y - 63, 36)};
}

void drawCell(const Game& g, Cell c) {
    const Pixel p = cellToPixel(g.state.position.hexGrid, c);
    const int code = g.board.at(c);
    if (code >= 0 && code <= 7) drawPicture(code, p.x, p.y);
}

void drawBoard(const Game& g, BoardView& v) {
    const int rows = rowCount(g.state.position.hexGrid);
    for (int r = 1; r <= rows; ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c)
            if (g.board.at(c, r) < 8) drawCell(g, {c, r});
    // The marks come back as MarkMap recorded them: Show All's, or a
    // selection's, which for a hint is its tile and one landing cell.
    if (v.markState == kNoMarks) return;
    for (int r = 1; r <= rows; ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c)
            if (v.markMap[r][c] != 0) drawMark(g, v, {c, r});
}

namespace {

// The black dot of a mark, with the selected tile's white centre.
void drawDot(Pixel p, bool centre) {
    const int x = p.x, y = p.y;
    fillBox(x + 13, y + 13, x + 18, y + 18, 0);
    drawBox(x + 14, y + 12, x + 17, y + 19, 0);
    drawBox(x + 12, y + 14, x + 19, y + 17, 0);
    if (centre) fillBox(x + 15, y + 15, x + 16, y + 16, currentColour);
}

bool isBoardCell(const Game& g, Cell c) { return isCell(g.board, g.state.position.hexGrid, c); }

int centreX(const Game& g, Cell c) { return cellToPixel(g.state.position.hexGrid, c).x + 16; }

}  // namespace

void drawMark(const Game& g, BoardView& v, Cell c) {
    if (v.markState != kNoMarks) {
        drawDot(cellToPixel(g.state.position.hexGrid, c), v.markState == kSelection && c == v.selectedCell);
    } else {
        drawCell(g, c);
    }
    v.markMap[c.row][c.col] = static_cast<int16_t>(v.markState);
}

void markSelection(const Game& g, BoardView& v) {
    const Cell s = v.selectedCell;
    drawMark(g, v, s);
    for (int d = 0; d < directionCount(g.state.position.hexGrid); ++d) {
        if (isLegalJump(g, s, d))
            drawMark(g, v, {s.col + 2 * kDirections[d].dc, s.row + 2 * kDirections[d].dr});
    }
}

// A selection is cleared by working out its legal jumps again, which finds the old marks only
// while the board is unchanged. After a move use eraseMarks, which goes by the map.
void clearMarks(const Game& g, BoardView& v) {
    if (v.markState == kSelection) {
        v.markState = kNoMarks;
        markSelection(g, v);
        return;
    }
    eraseMarks(g, v);
}

void eraseMarks(const Game& g, BoardView& v) {
    v.markState = kNoMarks;
    const int rows = rowCount(g.state.position.hexGrid);
    for (int r = 1; r <= rows; ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c)
            if (v.markMap[r][c] != 0) drawMark(g, v, {c, r});
}

void resetMarks(BoardView& v) {
    v.markState = kNoMarks;
    for (auto& row : v.markMap)
        for (auto& m : row) m = 0;
    v.cursor = {0, 0};
    v.cursorShown = false;
}

Cell firstBoardCell(const Game& g) {
    const int rows = rowCount(g.state.position.hexGrid);
    for (int r = 1; r <= rows; ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c)
            if (isBoardCell(g, {c, r})) return {c, r};
    return {0, 0};
}

Cell cursorStep(const Game& g, Cell from, CursorMove m) {
    if (m == CursorMove::Left || m == CursorMove::Right) {
        const int dc = m == CursorMove::Left ? -1 : 1;
        for (Cell c{from.col + dc, from.row}; c.col >= kFirstPlayCol && c.col <= kLastPlayCol; c.col += dc)
            if (isBoardCell(g, c)) return c;
        return from;
    }
    // The next row in that direction with a cell; rows without one are passed.
    const int dr = m == CursorMove::Up ? -1 : 1;
    const int x = centreX(g, from);
    for (int r = from.row + dr; r >= 1 && r <= rowCount(g.state.position.hexGrid); r += dr) {
        std::optional<Cell> best;
        int bestDistance = 0;
        // From the left, so that of two as near the left one stays.
        for (int c = g.board.first(r); c <= g.board.last(r); ++c) {
            if (!isBoardCell(g, {c, r})) continue;
            const int d = std::abs(centreX(g, {c, r}) - x);
            if (!best || d < bestDistance) {
                best = Cell{c, r};
                bestDistance = d;
            }
        }
        if (best) return *best;
    }
    return from;
}

void drawCursor(const Game& g, const BoardView& v) {
    if (!v.cursorShown || !isBoardCell(g, v.cursor)) return;
    const Pixel p = cellToPixel(g.state.position.hexGrid, v.cursor);
    // Black between two white rings: seen on every tile, its light rim
    // and its dark corners alike, and on an empty cell.
    drawBox(p.x, p.y, p.x + 31, p.y + 31, 15);
    drawBox(p.x + 1, p.y + 1, p.x + 30, p.y + 30, 0);
    drawBox(p.x + 2, p.y + 2, p.x + 29, p.y + 29, 0);
    drawBox(p.x + 3, p.y + 3, p.x + 28, p.y + 28, 15);
}

void hideCursor(const Game& g, BoardView& v) {
    if (!v.cursorShown) return;
    v.cursorShown = false;
    const Cell c = v.cursor;
    if (!isBoardCell(g, c)) return;
    drawCell(g, c);
    const int mark = v.markMap[c.row][c.col];
    if (mark != 0)
        drawDot(cellToPixel(g.state.position.hexGrid, c),
                mark == kSelection && v.markState == kSelection && c == v.selectedCell);
}

}  // namespace vorendal
