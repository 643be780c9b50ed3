/*
 * Builds the solver's position from a game and updates it move by move without recounting.
 * setUpPosition first works out what the board's shape allows at each cell, then lays the tiles
 * through setCode, which keeps the tile list, class counts and both hashes in step with the board.
 * makeMove and unmakeMove go through setCode too, with path as their stack, so moves come back
 * last first.
 */
#include "solver/position.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace vorendal::solver {

ZobristKeys::ZobristKeys() {
    std::mt19937_64 engine(0x5eed'0f'7a11e5ULL);
    // The forced low bit makes each key odd, so bit 0 of Position::hash is the parity of the tile
    // count.
    for (auto& cell : key)
        for (auto& k : cell) k = engine() | 1;
    for (auto& cell : check)
        for (auto& k : cell) k = engine();
}

const ZobristKeys& zobrist() {
    static const ZobristKeys keys;
    return keys;
}

namespace {

void addTileAt(Position& p, int i, int code) {
    p.tileSlot[i] = static_cast<int16_t>(p.tileCells.size());
    p.tileCells.push_back(static_cast<int16_t>(i));
    ++p.tiles;
    if (p.frozen[i]) {
        ++p.frozenTiles;
        ++p.classFrozen[p.cellClass[i]];
    }
    ++p.classCodes[p.cellClass[i]][code];
    p.hash ^= zobrist().key[i][code];
    p.check ^= zobrist().check[i][code];
}

// The last tile fills the gap, so removal takes constant time but reorders the list: taking cell
// 12 out of {12, 30, 45} leaves {45, 30} and tileSlot[45] = 0. Cell i must hold a tile.
void removeTileAt(Position& p, int i, int code) {
    const int slot = p.tileSlot[i];
    const int16_t last = p.tileCells.back();
    p.tileCells[slot] = last;
    p.tileSlot[last] = static_cast<int16_t>(slot);
    p.tileCells.pop_back();
    --p.tiles;
    if (p.frozen[i]) {
        --p.frozenTiles;
        --p.classFrozen[p.cellClass[i]];
    }
    --p.classCodes[p.cellClass[i]][code];
    p.hash ^= zobrist().key[i][code];
    p.check ^= zobrist().check[i][code];
}

}  // namespace

void setCode(Position& p, int i, int code) {
    int16_t& cell = p.work.board.cells[i / kBoardCols][i % kBoardCols];
    if (isTile(cell)) {
        if (cell == code) return;
        if (isTile(code)) {
            // Same tile, new colour: keep its place in the list.
            --p.classCodes[p.cellClass[i]][cell];
            p.hash ^= zobrist().key[i][cell] ^ zobrist().key[i][code];
            p.check ^= zobrist().check[i][cell] ^ zobrist().check[i][code];
            ++p.classCodes[p.cellClass[i]][code];
            cell = static_cast<int16_t>(code);
            return;
        }
        removeTileAt(p, i, cell);
    } else if (isTile(code)) {
        addTileAt(p, i, code);
    }
    cell = static_cast<int16_t>(code);
}

void makeMove(Position& p, const Move& m) {
    // All three codes are read before the first write, because both table lookups need the mover's
    // code, which clearing m.from erases. Legality is left to the caller.
    const int mc = codeAt(p, m.from), jc = codeAt(p, m.over), lc = codeAt(p, m.to);
    p.path.push_back({m.from, m.over, m.to, static_cast<int8_t>(mc), static_cast<int8_t>(jc),
                      static_cast<int8_t>(lc)});
    setCode(p, m.from, kEmpty);
    setCode(p, m.over, ResidueTable[jc][mc]);
    setCode(p, m.to, MixTable[lc][mc]);
}

// XOR undoes itself, so the counts and both hashes return exactly, but tileCells may come back in
// another order, which matters to a loop over it that tries moves. path must not be empty.
void unmakeMove(Position& p) {
    const Undo u = p.path.back();
    p.path.pop_back();
    setCode(p, u.to, u.toCode);
    setCode(p, u.over, u.overCode);
    setCode(p, u.from, u.fromCode);
}

int cellSteps(const Position& p, int a, int b) {
    const int dc = a % kBoardCols - b % kBoardCols, dr = a / kBoardCols - b / kBoardCols;
    const int x = std::abs(dc), y = std::abs(dr);
    // On the hexagonal grid dc = 2, dr = 1 gives max(2, 1, 1) = 2, but dc = 2, dr = -1 gives
    // max(2, 1, 3) = 3.
    return p.hexGrid ? std::max(std::max(x, y), std::abs(dc - dr)) : std::max(x, y);
}

int tileNeighbours(const Position& p, int i) {
    int n = 0;
    for (int d = 0; d < p.directions; ++d) n += isTile(codeAt(p, i + p.offsets[d]));
    return n;
}

LandingTable::LandingTable() {
    for (int lim = 0; lim < 2; ++lim)
        for (int j = 1; j <= 7; ++j)
            for (int m = 1; m <= 7; ++m)
                for (int l = 0; l <= 7; ++l)
                    if (vorendal::jumpAllowed(m, j, l, 6 + lim))
                        mask[lim][j][m] |= static_cast<uint16_t>(1 << l);
}

const LandingTable kLandingTable;

namespace {

// Column and row parity, 0..3.
int classOf(int i) { return (i % kBoardCols & 1) | ((i / kBoardCols & 1) << 1); }

void setUpCells(Position& p, const Game& g) {
    const Board& b = g.board;
    p.hexGrid = g.state.position.hexGrid ? 1 : 0;
    p.directions = directionCount(p.hexGrid);
    for (int d = 0; d < 8; ++d) p.offsets[d] = kDirections[d].dr * kBoardCols + kDirections[d].dc;
    for (int r = 1; r <= lastRow(p.hexGrid); ++r)
        for (int c = rangeFirst(b, r); c <= rangeLast(b, r); ++c)
            if (b.at(c, r) != kNoCell) {
                p.isCell[indexOf({c, r})] = 1;
                p.cells.push_back(static_cast<int16_t>(indexOf({c, r})));
            }
    // A second pass, because onBoard needs isCell already filled in for the neighbours.
    for (int16_t i : p.cells) {
        bool jumpable = false, exit = false;
        int lines = 0;
        for (int d = 0; d < p.directions; ++d) {
            const int o = p.offsets[d];
            if (onBoard(p, i + o) && onBoard(p, i - o)) {
                jumpable = true;
                ++lines;  // each line counted from both ends
                p.overFrom[i] |= static_cast<uint8_t>(1 << classOf(i + o));
            }
            // A jump out passes i + o and lands on i + 2 * o; a jump in from there needs the same
            // two cells, so a frozen cell cannot be landed on either.
            if (onBoard(p, i + o) && onBoard(p, i + 2 * o)) {
                exit = true;
                p.jumpsOver[i] |= static_cast<uint8_t>(1 << classOf(i + o));
            }
        }
        p.cellClass[i] = static_cast<uint8_t>(classOf(i));
        p.frozen[i] = !jumpable && !exit;
        p.lines[i] = static_cast<uint8_t>(lines / 2);
        if (jumpable) p.classJumpable[p.cellClass[i]] = true;
    }
}

}  // namespace

void setUpPosition(Position& p, const Game& g) {
    p.work.board = g.board;
    p.work.state.position.hexGrid = g.state.position.hexGrid;
    p.work.state.position.colourLimit = g.state.position.colourLimit;
    // Must come before the tiles are laid, since setCode reads frozen and cellClass. It appends to
    // cells, so p must be new.
    setUpCells(p, g);
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cellOf(i);
        if (c.col >= kHeaderCol) continue;  // header and row columns stay as they are
        int16_t& cell = p.work.board.cells[c.row][c.col];
        const int code = cell;
        if (!p.isCell[i]) {
            cell = kNoCell;
        } else if (!isTile(code) && code != kEmpty) {
            cell = kEmpty;  // an uncoloured template position: no tile
        } else {
            // Emptied first: if the cell still held the tile, setCode would see no change and
            // return before listing, counting or hashing it.
            cell = kEmpty;
            setCode(p, i, code);
        }
    }
}

}  // namespace vorendal::solver
