// The record of what the hint's search learnt about the game in play:
// positions along a way down, positions proved lost, and the way back
// through a game's history to the nearest one known to be solvable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hint_record.h"
#include "model/history.h"
#include "tests/model/model_fixtures.h"

namespace vorendal {
namespace {

using testing::drawnBoard;
using testing::legalMoves;
using testing::solvableByRules;

// Ten tiles on a hexagonal board with ways down and losing first moves.
const std::vector<std::string> kTrapBoard = {"12533", "03405", "02060"};

// A way down from g, found by the rules alone.
std::vector<Jump> wayDown(Game g) {
    std::vector<Jump> line;
    while (g.state.position.tileCount > 1) {
        bool moved = false;
        for (const auto& [from, to] : legalMoves(g)) {
            Game next = g;
            applyMove(next, from, to);
            if (!solvableByRules(next)) continue;
            line.push_back({from, to});
            g = next;
            moved = true;
            break;
        }
        if (!moved) break;
    }
    return line;
}

TEST(HintRecord, ALineLearntIsKnownPositionByPosition) {
    const Game start = drawnBoard(kTrapBoard, 1);
    const std::vector<Jump> line = wayDown(start);
    ASSERT_GE(line.size(), 8u);
    HintRecord r;
    EXPECT_FALSE(knownSolvable(r, start.board, 1, 6));
    learnLine(r, start.board, 1, 6, line);
    Game g = start;
    for (size_t k = 0; k < line.size(); ++k) {
        const KnownPosition* known = knownPosition(r, g.board, 1, 6);
        ASSERT_NE(known, nullptr) << "move " << k;
        EXPECT_TRUE(known->solvable);
        ASSERT_TRUE(known->next.has_value());
        EXPECT_TRUE(known->next->from == line[k].from && known->next->to == line[k].to);
        EXPECT_EQ(knownLine(r, g.board, 1, 6).size(), line.size() - k);
        applyMove(g, line[k].from, line[k].to);
    }
    // The last position, one tile: solvable, no move, no line.
    ASSERT_EQ(g.state.position.tileCount, 1);
    EXPECT_TRUE(knownSolvable(r, g.board, 1, 6));
    EXPECT_FALSE(knownPosition(r, g.board, 1, 6)->next.has_value());
    EXPECT_TRUE(knownLine(r, g.board, 1, 6).empty());
    EXPECT_EQ(r.positions.size(), line.size() + 1);
}

// The cells, the grid and the colour limit make the position; the header
// column a saved game writes does not.
TEST(HintRecord, WhatMakesAPosition) {
    const Game start = drawnBoard(kTrapBoard, 1);
    HintRecord r;
    learnLost(r, start.board, 1, 6);
    Board withHeader = start.board;
    for (int row = 0; row <= 9; ++row) withHeader.at(kHeaderCol, row) = static_cast<int16_t>(row * 7 + 1);
    Board otherCell = start.board;
    otherCell.at(1, 1) = 0;
    const struct Case {
        const char* name;
        Board board;
        int hexGrid, colourLimit;
        bool known;
    } cases[] = {
        {"the same", start.board, 1, 6, true},
        {"a header written", withHeader, 1, 6, true},
        {"another colour limit", start.board, 1, 7, false},
        {"the other grid", start.board, 0, 6, false},
        {"a cell changed", otherCell, 1, 6, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(knownLost(r, c.board, c.hexGrid, c.colourLimit), c.known) << c.name;
        EXPECT_FALSE(knownSolvable(r, c.board, c.hexGrid, c.colourLimit)) << c.name;
        EXPECT_TRUE(knownLine(r, c.board, c.hexGrid, c.colourLimit).empty()) << c.name;
    }
    forgetAll(r);
    EXPECT_FALSE(knownLost(r, start.board, 1, 6));
}

// The way back counts the moves of the history back to the nearest
// earlier position known to be solvable; the position on the board and
// the moves undone (redos) are not earlier positions.
TEST(HintRecord, TheWayBackThroughTheHistory) {
    const Game start = drawnBoard(kTrapBoard, 1);
    const std::vector<Jump> line = wayDown(start);
    ASSERT_GE(line.size(), 3u);
    Game g = start;
    applyMove(g, line[0].from, line[0].to);
    const Board afterOne = g.board;
    applyMove(g, line[1].from, line[1].to);
    HintRecord r;
    learnLine(r, afterOne, 1, 6, {line.begin() + 1, line.end()});
    EXPECT_EQ(movesBackToSolvable(r, g), 1);
    // Two more moves to positions the record does not know.
    for (int k = 0; k < 2; ++k) {
        bool moved = false;
        for (const auto& [from, to] : legalMoves(g)) {
            Game next = g;
            applyMove(next, from, to);
            if (moved || knownPosition(r, next.board, 1, 6)) continue;
            g = next;
            moved = true;
        }
        ASSERT_TRUE(moved);
    }
    // The line passes the position after two moves: two moves back.
    EXPECT_EQ(movesBackToSolvable(r, g), 2);
    const std::vector<Board> earlier = earlierBoards(g);
    ASSERT_EQ(earlier.size(), 4u);
    EXPECT_TRUE(earlier.back() == start.board);
    EXPECT_TRUE(earlier[2] == afterOne);
    // Undone to the first position: what is known lies ahead, not behind.
    while (g.history.historyCount > 0) undoMove(g, 0);
    EXPECT_EQ(movesBackToSolvable(r, g), 0);
    EXPECT_TRUE(g.board == start.board);
}

}  // namespace
}  // namespace vorendal
