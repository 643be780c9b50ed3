// The board grid: 21 columns x 11 rows of cell codes, and the built-in
// boards that decode into it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vorendal {

// Cell codes.
constexpr int16_t kEmpty = 0;     // part of the board, no tile
constexpr int16_t kNoCell = 8;    // not part of the board
// 1..7 tile colours; 9, 10, 11 uncoloured tile positions of a template.

constexpr int kBoardCols = 21;
constexpr int kBoardRows = 11;
constexpr int kHeaderCol = 18;   // header column
constexpr int kFirstCol = 19;    // column holding a row's first cell column
constexpr int kLastCol = 20;     // column holding a row's last cell column

struct Cell {
    int col = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Board {
    int16_t cells[kBoardRows][kBoardCols] = {};  // [row][col]

    int16_t& at(int col, int row) { return cells[row][col]; }
    int16_t at(int col, int row) const { return cells[row][col]; }
    int16_t& at(Cell c) { return cells[c.row][c.col]; }
    int16_t at(Cell c) const { return cells[c.row][c.col]; }
    int first(int row) const { return cells[row][kFirstCol]; }
    int last(int row) const { return cells[row][kLastCol]; }
    friend bool operator==(const Board&, const Board&) = default;
};

// The playing area, where cells may be: columns 1 to 16, rows 1 to 9 at
// most. A ring of no-cells holds it (columns 0 and 17, rows 0 and 10), so
// every step of a jump from a cell stays on the grid.
constexpr int kFirstPlayCol = 1;
constexpr int kLastPlayCol = 16;
constexpr int kFirstPlayRow = 1;
constexpr int kLastPlayRow = kBoardRows - 2;

// Rows in use: 8 + hexGrid.
inline int rowCount(int hexGrid) { return 8 + hexGrid; }

// The playing rows run from kFirstPlayRow to lastRow; a row's range is
// kept to the playing columns.
inline int lastRow(int hexGrid) { return std::min(rowCount(hexGrid), kLastPlayRow); }
inline int rangeFirst(const Board& b, int row) { return std::max(b.first(row), kFirstPlayCol); }
inline int rangeLast(const Board& b, int row) { return std::min(b.last(row), kLastPlayCol); }
// Whether a cell lies on a playing row inside its kept range: a place
// that may hold a cell of the board (it may still hold 8).
inline bool inPlayingRange(const Board& b, int hexGrid, Cell c) {
    return c.row >= kFirstPlayRow && c.row <= lastRow(hexGrid) && c.col >= rangeFirst(b, c.row) &&
           c.col <= rangeLast(b, c.row);
}
// Whether a cell of the board stands at c.
inline bool isCell(const Board& b, int hexGrid, Cell c) { return inPlayingRange(b, hexGrid, c) && b.at(c) != kNoCell; }

// The code at c, 8 for anything beyond the playing area and its ring.
int16_t codeAt(const Board& b, Cell c);

// Every entry set to 8.
void fillNoCell(Board& b);

// Board numbers -1 (square blank), 0 (hexagonal blank), 1 to 30.
constexpr int kFirstLevel = -1;
constexpr int kLastLevel = 30;
// The 231-character string of board number n.
const char* levelString(int n);
void loadLevel(Board& b, int n);

// Position class 9 corner, 10 edge, 11 inner, from the lines through
// (col, row) whose two ends both hold something other than 8.
int positionClass(const Board& b, int hexGrid, int col, int row);
// The class of a position with n such lines: none makes a corner (9),
// one or two an edge (10), three or four the inside (11); the board
// templates store these very codes.
constexpr int classOfLines(int n) { return (n + 19) / 2; }

}  // namespace vorendal
