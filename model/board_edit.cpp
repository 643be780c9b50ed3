// Board editing: the two forms of a board and the " Board" commands.
#include "model/board_edit.h"

#include <algorithm>
#include <utility>

namespace vorendal {

namespace {

constexpr int16_t kTile = 7;  // a tile of the editor

void setRange(Board& b, int row, int first, int last) {
    b.at(kFirstCol, row) = static_cast<int16_t>(first);
    b.at(kLastCol, row) = static_cast<int16_t>(last);
}

// Tile of either form: 7 in the editor, 9, 10, 11 once converted; 0 and 8
// are not.
bool holdsTile(int code) { return code % 8 != 0; }

// Rotates a run of cells one place: toward the start (every cell takes its
// successor's code, the last the old first) or toward the end.
template <typename At>
void rotate(int count, bool towardStart, At at) {
    if (count < 2) return;
    if (towardStart) {
        const int16_t first = at(0);
        for (int i = 0; i + 1 < count; ++i) at(i) = at(i + 1);
        at(count - 1) = first;
    } else {
        const int16_t last = at(count - 1);
        for (int i = count - 1; i > 0; --i) at(i) = at(i - 1);
        at(0) = last;
    }
}

void rotateRows(Board& b, int hexGrid, bool left) {
    for (int r = 1; r <= rowCount(hexGrid); ++r) {
        const int first = rangeFirst(b, r);
        rotate(rangeLast(b, r) - first + 1, left,
               [&](int i) -> int16_t& { return b.at(first + i, r); });
    }
}

void rotateColumns(Board& b, int lastCol, int rows, bool up) {
    for (int c = 1; c <= lastCol; ++c)
        rotate(rows, up, [&](int i) -> int16_t& { return b.at(c, i + 1); });
}

void swapCells(Board& b, int c1, int r1, int c2, int r2) { std::swap(b.at(c1, r1), b.at(c2, r2)); }

// Up or down one row. On the hexagonal grid that is also half a cell to the
// right or left; what falls out of the shape comes back in at the other side.
void shiftColumns(Board& b, int hexGrid, bool up) {
    if (!hexGrid) {
        rotateColumns(b, 12, 8, up);
        return;
    }
    rotateColumns(b, 16, 9, up);
    const int edge = up ? 9 : 1;  // the row that wrapped round
    const int s = up ? 0 : 1;
    for (int k = 1; k <= 4; ++k) {
        swapCells(b, k, edge, k + 12, edge);
        swapCells(b, k + 12, 2 * k + s, k, 2 * k - 1 + s);
    }
}

}  // namespace

int shapeFirst(int hexGrid, int row) { return hexGrid ? (row + 2) / 2 : 1; }

int shapeLast(int hexGrid, int row) { return hexGrid ? (row + 23) / 2 : 12; }

int toEditingForm(Board& b, int hexGrid) {
    int tiles = 0;
    for (int r = 1; r <= rowCount(hexGrid); ++r) {
        setRange(b, r, shapeFirst(hexGrid, r), shapeLast(hexGrid, r));
        for (int c = shapeFirst(hexGrid, r); c <= shapeLast(hexGrid, r); ++c) {
            // A hole of a game in progress stays a hole, so that the
            // conversion keeps an editing board as it is.
            const int16_t code = b.at(c, r);
            if (code == kNoCell || code == kEmpty) {
                b.at(c, r) = kEmpty;
            } else {
                b.at(c, r) = kTile;
                ++tiles;
            }
        }
    }
    return tiles;
}

void toPlayingForm(Board& b, int hexGrid) {
    // Converted in place: a neighbour already converted still reads as a
    // tile (9, 10, 11) or as no tile (8).
    for (int r = 1; r <= rowCount(hexGrid); ++r) {
        int first = 20, last = 0;
        for (int c = rangeFirst(b, r); c <= rangeLast(b, r); ++c) {
            int16_t& code = b.at(c, r);
            if (!holdsTile(code)) {
                code = kNoCell;
                continue;
            }
            int n = 0;
            if (holdsTile(b.at(c - 1, r)) && holdsTile(b.at(c + 1, r))) ++n;
            if (holdsTile(b.at(c, r - 1)) && holdsTile(b.at(c, r + 1))) ++n;
            if (holdsTile(b.at(c - 1, r - 1)) && holdsTile(b.at(c + 1, r + 1))) ++n;
            if (!hexGrid && holdsTile(b.at(c - 1, r + 1)) && holdsTile(b.at(c + 1, r - 1))) ++n;
            code = static_cast<int16_t>(classOfLines(n));
            last = c;
            if (first == 20) first = c;
        }
        setRange(b, r, first, last);
    }
}

bool toggleCell(Board& b, int hexGrid, int col, int row, int& tileCount, bool& changed) {
    if (row < 1 || row > rowCount(hexGrid)) return false;
    if (col < rangeFirst(b, row) || col > rangeLast(b, row)) return false;
    int16_t& code = b.at(col, row);
    if (code != kEmpty && code != kTile) return false;
    code = static_cast<int16_t>(kTile - code);
    tileCount += code == kTile ? 1 : -1;
    if (tileCount > 0) changed = true;
    return true;
}

void boardFill(Board& b, int hexGrid, int& tileCount, bool& changed) {
    for (int r = 1; r <= rowCount(hexGrid); ++r)
        for (int c = rangeFirst(b, r); c <= rangeLast(b, r); ++c) b.at(c, r) = kTile;
    tileCount = shapeCellCount(hexGrid);
    changed = false;
}

void boardInvert(Board& b, int hexGrid, int& tileCount) {
    for (int r = 1; r <= rowCount(hexGrid); ++r)
        for (int c = rangeFirst(b, r); c <= rangeLast(b, r); ++c)
            b.at(c, r) = static_cast<int16_t>(kTile - b.at(c, r));
    tileCount = shapeCellCount(hexGrid) - tileCount;
}

void boardFlipHorizontal(Board& b, int hexGrid) {
    for (int r = 1; r <= rowCount(hexGrid); ++r) {
        const int first = rangeFirst(b, r), last = rangeLast(b, r);
        for (int d = 0; first + d < last - d; ++d) swapCells(b, first + d, r, last - d, r);
    }
}

void boardFlipVertical(Board& b, int hexGrid) {
    for (int r = 1; r <= 4; ++r) {
        const int m = 9 - r + hexGrid;
        const int length = std::min(rangeLast(b, r) - rangeFirst(b, r), rangeLast(b, m) - rangeFirst(b, m)) + 1;
        for (int d = 0; d < length; ++d) swapCells(b, rangeFirst(b, r) + d, r, rangeFirst(b, m) + d, m);
    }
}

void boardMoveLeft(Board& b, int hexGrid) { rotateRows(b, hexGrid, true); }

void boardMoveRight(Board& b, int hexGrid) { rotateRows(b, hexGrid, false); }

void boardMoveUp(Board& b, int hexGrid) { shiftColumns(b, hexGrid, true); }

void boardMoveDown(Board& b, int hexGrid) { shiftColumns(b, hexGrid, false); }

bool runBoardCommand(Board& b, int hexGrid, int item, int& tileCount, bool& changed) {
    if (item < 1 || item > 10 || item == 3 || item == 6) return false;
    if (tileCount == 0 && item > 2) return false;
    changed = true;
    switch (item) {
        case 1: boardFill(b, hexGrid, tileCount, changed); break;
        case 2: boardInvert(b, hexGrid, tileCount); break;
        case 4: boardFlipHorizontal(b, hexGrid); break;
        case 5: boardFlipVertical(b, hexGrid); break;
        case 7: boardMoveLeft(b, hexGrid); break;
        case 8: boardMoveRight(b, hexGrid); break;
        case 9: boardMoveUp(b, hexGrid); break;
        case 10: boardMoveDown(b, hexGrid); break;
    }
    return true;
}

}  // namespace vorendal
