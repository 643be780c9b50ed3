// Small boards and checks shared by the rules tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/rules.h"
#include "model/setup.h"
#include "tests/model/played_games.h"

namespace vorendal::testing {

// A board drawn as text from row 1 and column 1 down: '.' no cell, '0'
// an empty cell, '1'..'7' a tile. Each row's range spans its cells.
inline Game drawnBoard(const std::vector<std::string>& rows, int hexGrid, int colourLimit = 6) {
    Game g;
    fillNoCell(g.board);
    setCustomBoard(g.state.setup);
    g.state.position.hexGrid = hexGrid;
    g.state.position.colourLimit = colourLimit;
    for (int r = 1; r <= rowCount(hexGrid); ++r) {
        g.board.at(kFirstCol, r) = 17;
        g.board.at(kLastCol, r) = 0;
    }
    int tiles = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        for (size_t j = 0; j < rows[i].size(); ++j) {
            const int c = static_cast<int>(j) + 1;
            if (rows[i][j] == '.') continue;
            g.board.at(c, r) = static_cast<int16_t>(rows[i][j] - '0');
            if (g.board.at(c, r) != 0) ++tiles;
            g.board.at(kFirstCol, r) = static_cast<int16_t>(std::min<int>(g.board.first(r), c));
            g.board.at(kLastCol, r) = static_cast<int16_t>(std::max<int>(g.board.last(r), c));
        }
    }
    g.state.position.tileCount = tiles;
    rebuildTileList(g);
    return g;
}

template <typename F>
void forEachCell(const Board& b, int hexGrid, F f) {
    for (int r = 1; r <= rowCount(hexGrid); ++r)
        for (int c = b.first(r); c <= b.last(r); ++c) f(Cell{c, r}, b.at(c, r));
}

inline std::vector<Cell> tileCells(const Game& g) {
    std::vector<Cell> cells;
    forEachCell(g.board, g.state.position.hexGrid, [&](Cell c, int code) {
        if (code >= 1 && code <= 7) cells.push_back(c);
    });
    return cells;
}

// The list from the sentinel through the previous-cell links: tail first.
inline std::vector<Cell> walkTiles(const TileList& t) {
    std::vector<Cell> cells;
    if (t.head == Cell{0, 0}) return cells;
    Cell c = t.prev({0, 0});
    while (cells.size() <= kBoardCols * kBoardRows) {
        cells.push_back(c);
        if (c == t.head) break;
        c = t.prev(c);
    }
    return cells;
}

inline std::set<std::pair<int, int>> asSet(const std::vector<Cell>& cells) {
    std::set<std::pair<int, int>> s;
    for (Cell c : cells) s.insert({c.col, c.row});
    return s;
}

// The tile list holds exactly the tiles of the board, each once, with
// both links of every cell agreeing; the tile count agrees too.
inline void expectTileListMatches(const Game& g) {
    const std::vector<Cell> walked = walkTiles(g.tiles);
    const std::vector<Cell> tiles = tileCells(g);
    EXPECT_EQ(walked.size(), tiles.size());
    EXPECT_EQ(asSet(walked).size(), walked.size()) << "a cell is on the list twice";
    EXPECT_EQ(asSet(walked), asSet(tiles));
    EXPECT_EQ(g.state.position.tileCount, static_cast<int>(tiles.size()));
    if (walked.empty()) return;
    EXPECT_EQ(g.tiles.prev(walked.back()), (Cell{0, 0}));
    EXPECT_EQ(g.tiles.next(walked.front()), (Cell{0, 0}));
    for (size_t i = 1; i < walked.size(); ++i) EXPECT_EQ(g.tiles.next(walked[i]), walked[i - 1]);
}

// Every legal jump of the board: (from, to).
inline std::vector<std::pair<Cell, Cell>> legalMoves(const Game& g) {
    std::vector<std::pair<Cell, Cell>> moves;
    for (Cell f : tileCells(g))
        for (int d = 0; d < directionCount(g.state.position.hexGrid); ++d)
            if (isLegalJump(g, f, d))
                moves.push_back({f, {f.col + 2 * kDirections[d].dc, f.row + 2 * kDirections[d].dr}});
    return moves;
}

// Whether the board comes down to one tile, by the rules alone: every line
// of play, each board seen once.
inline bool solvableByRules(const Game& g, std::map<std::vector<int16_t>, bool>& seen) {
    if (g.state.position.tileCount == 1) return true;
    const std::vector<int16_t> key(&g.board.cells[0][0], &g.board.cells[0][0] + sizeof g.board.cells / 2);
    if (auto it = seen.find(key); it != seen.end()) return it->second;
    bool found = false;
    for (const auto& [from, to] : legalMoves(g)) {
        Game next = g;
        applyMove(next, from, to);
        if ((found = solvableByRules(next, seen))) break;
    }
    seen[key] = found;
    return found;
}

inline bool solvableByRules(const Game& g) {
    std::map<std::vector<int16_t>, bool> seen;
    return solvableByRules(g, seen);
}

}  // namespace vorendal::testing
