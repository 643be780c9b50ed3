// The position the solver plays on: the cells of the board as flat
// indices (row * kBoardCols + col), what each cell is, the tiles and the
// colours of each class, and the position's key, all kept up to date by
// every move made and taken back.
//
// Two facts of the rules carry much of the solver:
// - A jump moves a tile two cells along a line, so a tile never changes
//   the parity of its column and of its row. The cells fall into four
//   classes by that parity, and a tile stays in its class for good; the
//   jumped tile always lies in another class than the moving one.
// - No move makes a colour out of nothing: the landing cell gets the
//   primaries of the moving tile added, the jumped tile loses some. So the
//   primaries held by the tiles of one class can only shrink, and they
//   can only be taken away by tiles of the other classes jumping over them.
#pragma once

#include <cstdint>
#include <vector>

#include "model/rules.h"

namespace vorendal::solver {

constexpr int kCells = kBoardRows * kBoardCols;

// Each colour as the primaries it is made of: red 1, yellow 2, blue 4.
constexpr uint8_t kParts[8] = {0, 1, 3, 2, 6, 4, 5, 7};

inline Cell cellOf(int index) { return {index % kBoardCols, index / kBoardCols}; }
inline int indexOf(Cell c) { return c.row * kBoardCols + c.col; }

// Random keys for the hash of a position: one per cell and tile colour.
// Two independent keys per cell and colour: positions are told apart by
// 128 bits, so that a table hit is never another position in practice.
struct ZobristKeys {
    uint64_t key[kCells][8];
    uint64_t check[kCells][8];
    ZobristKeys();
};
const ZobristKeys& zobrist();

struct Move {
    int16_t from, over, to;  // flat cell indices
    int16_t score;
};

struct Undo {
    int16_t from, over, to;
    int8_t fromCode, overCode, toCode;
};

struct Position {
    Game work;  // board and colour limit of the position
    int hexGrid = 1;
    int tiles = 0;
    uint64_t hash = 0, check = 0;  // two independent hashes

    // Cells of the board in board order, and what each cell is.
    std::vector<int16_t> cells;
    uint8_t isCell[kCells] = {};
    uint8_t cellClass[kCells] = {};  // column and row parity, 0..3
    uint8_t frozen[kCells] = {};     // no jump ever starts or passes here
    uint8_t lines[kCells] = {};      // lines through the cell with both ends cells
    // The classes a tile jumping over the cell comes from (the ends of
    // those lines), and the classes of the tiles a tile on the cell could
    // jump over (a neighbour with a cell beyond), as masks of classes.
    uint8_t overFrom[kCells] = {};
    uint8_t jumpsOver[kCells] = {};
    bool classJumpable[4] = {};
    int offsets[8] = {};
    int directions = 6;

    // Kept up to date by every move: where the tiles stand and what colours
    // each class holds.
    std::vector<int16_t> tileCells;
    int16_t tileSlot[kCells] = {};
    int classCodes[4][8] = {};
    int frozenTiles = 0;
    int classFrozen[4] = {};

    std::vector<Undo> path;  // the moves made from the starting position
};

// The position of g: its board, grid and colour limit (g is not kept).
// Every cell off the board reads as no cell, a cell with no tile as empty.
void setUpPosition(Position& p, const Game& g);

inline int codeAt(const Position& p, int i) { return p.work.board.cells[i / kBoardCols][i % kBoardCols]; }
inline bool onBoard(const Position& p, int i) { return i >= 0 && i < kCells && p.isCell[i]; }

// Puts `code` into cell i, keeping the tile list, counts and keys.
void setCode(Position& p, int i, int code);
void makeMove(Position& p, const Move& m);
void unmakeMove(Position& p);

// Steps between two cells: king moves on the square grid; on the
// hexagonal grid the six neighbours differ by (1,0), (0,1) or (1,1).
int cellSteps(const Position& p, int a, int b);

int tileNeighbours(const Position& p, int i);

// Whether two tiles side by side could jump one over the other (where to
// land aside).
inline bool canMeet(int a, int b, int limit) {
    return ResidueTable[a][b] <= limit || ResidueTable[b][a] <= limit;
}

// The jump rule on a flat board of codes (the search's own or one of the
// beam's): a tile to jump over, a cell to land on, both results admitted.
// Every cell beside the board reads as no cell, and the landing cell is
// read only past a tile, so nothing beyond the board is ever read.
// landings[limit 6 or 7][jumped][mover]: the landing codes (bits 0 to 8)
// where such a jump is allowed; none when the jumped code is no tile.
struct LandingTable {
    uint16_t mask[2][9][8] = {};
    LandingTable();
};
// Built before main, so that a jump's test costs no check of the table.
extern const LandingTable kLandingTable;
inline const LandingTable& landings() { return kLandingTable; }

template <typename Code>
bool jumpAllowed(const Code* b, int from, int over, int to, int limit) {
    const int jumped = b[over];
    if (!isTile(jumped)) return false;
    return (landings().mask[limit >= 7 ? 1 : 0][jumped][b[from]] >> b[to]) & 1;
}

}  // namespace vorendal::solver
