#include "display/board_view.h"

#include <span>

#include "display/canvas.h"
#include "files/pictures.h"
#include "model/floor_div.h"

namespace vorendal {

// The tile pictures of VORENDAL.PIC, read once at start and only read
// afterwards: one file, one set.
PictureWords tilePictures{};

bool loadTilePictures(std::string_view fileName) {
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
    if (hexGrid) return {36 * c.col - 18 * c.row + 56, 32 * c.row + 65};
    return {36 * c.col + 38, 36 * c.row + 63};
}

Cell pixelToCell(int hexGrid, int x, int y) {
    if (hexGrid) {
        const int row = floorDiv(y - 65, 32);
        // floor(((x - 56) / 18 + row) / 2) is floor((x - 56 + 18 row) / 36)
        return {floorDiv(x - 56 + 18 * row, 36), row};
    }
    return {floorDiv(x - 38, 36), floorDiv(y - 63, 36)};
}

void drawCell(const Game& g, Cell c) {
    const Pixel p = cellToPixel(g.state.hexGrid, c);
    const int code = g.board.at(c);
    if (code >= 0 && code <= 7) drawPicture(code, p.x, p.y);
}

void drawBoard(const Game& g, BoardView& v) {
    const int rows = rowCount(g.state.hexGrid);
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

void drawMark(const Game& g, BoardView& v, Cell c) {
    const Pixel p = cellToPixel(g.state.hexGrid, c);
    const int x = p.x, y = p.y;
    if (v.markState != kNoMarks) {
        fillBox(x + 13, y + 13, x + 18, y + 18, 0);
        drawBox(x + 14, y + 12, x + 17, y + 19, 0);
        drawBox(x + 12, y + 14, x + 19, y + 17, 0);
        if (v.markState == kSelection && c == v.selectedCell)
            fillBox(x + 15, y + 15, x + 16, y + 16, currentColour);
    } else {
        drawCell(g, c);
    }
    v.markMap[c.row][c.col] = static_cast<int16_t>(v.markState);
}

void markSelection(const Game& g, BoardView& v) {
    const Cell s = v.selectedCell;
    drawMark(g, v, s);
    for (int d = 0; d < directionCount(g.state.hexGrid); ++d) {
        if (isLegalJump(g, s, d))
            drawMark(g, v, {s.col + 2 * kDirections[d].dc, s.row + 2 * kDirections[d].dr});
    }
}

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
    const int rows = rowCount(g.state.hexGrid);
    for (int r = 1; r <= rows; ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c)
            if (v.markMap[r][c] != 0) drawMark(g, v, {c, r});
}

void resetMarks(BoardView& v) {
    v.markState = kNoMarks;
    for (auto& row : v.markMap)
        for (auto& m : row) m = 0;
}

}  // namespace vorendal
