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

// Rows in use: 8 + hexGrid.
inline int rowCount(int hexGrid) { return 8 + hexGrid; }

// The playing rows run from 1 to lastRow, the playing columns from 1 to
// 16: a row's range kept to them.
inline int lastRow(int hexGrid) { return std::min(rowCount(hexGrid), kBoardRows - 2); }
inline int rangeFirst(const Board& b, int row) { return std::max(b.first(row), 1); }
inline int rangeLast(const Board& b, int row) { return std::min(b.last(row), 16); }
// Whether a cell lies on a playing row inside its kept range: a place
// that may hold a cell of the board.
inline bool inPlayingRange(const Board& b, int hexGrid, Cell c) {
    return c.row >= 1 && c.row <= lastRow(hexGrid) && c.col >= rangeFirst(b, c.row) && c.col <= rangeLast(b, c.row);
}

// Whether (col, row) lies in a row's cell range (it may still hold 8).
bool inRowRange(const Board& b, int hexGrid, int col, int row);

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

}  // namespace vorendal
