// A click on the board: what it means, and what it does to the game.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/click.h"
#include "model/history.h"
#include "model_fixtures.h"

namespace vorendal {
namespace {

using testing::drawnBoard;
using testing::legalMoves;
using testing::newGame;

// A small hexagonal board. The red tile at (1,1) can jump over (2,1)
// onto the yellow tile at (3,1), and over (1,2) onto the empty (1,3);
// (2,2) is no cell.
Game smallBoard() {
    // Digits are tile colours, 0 an empty cell and a dot no cell at all. Column and row both count
    // from 1, so "1.05" puts a tile at (1,2), nothing playable at (2,2), an empty cell at (3,2)
    // and a tile at (4,2).
    return drawnBoard({"1130",
                       "1.05",
                       "0000"},
                      1);
}

// Zeroes the whole map before marking, because the tests declare their MarkMap without an initial
// value and one of them reuses it from case to case. A Cell is written column first, while the map
// is indexed row first; swapping the two would mark (3,1) at (1,3). The cells passed in have to
// lie inside the map, as no range is checked here.
void mark(MarkMap& m, const std::vector<Cell>& cells, int markState) {
    for (auto& row : m)
        for (auto& v : row) v = 0;
    for (Cell c : cells) m[c.row][c.col] = static_cast<int16_t>(markState);
}

// One state of the board's marking: the mode, the selected tile and the marked cells. These reach
// decideClick as separate arguments, so a case can pair a mode with a selection that means nothing
// in it.
struct Marks {
    const char* what;
    int markState;
    Cell selected;
    std::vector<Cell> cells;  // marked under markState
};

// The selection (0,0) lies outside the board's cells, which count from 1, so it cannot be mistaken
// for a chosen tile.
const Marks kNone{"nothing selected", kNoMarks, {0, 0}, {}};
const Marks kRedSelected{"red (1,1) selected", kSelection, {1, 1}, {{1, 1}, {3, 1}, {1, 3}}};
// A hint selects a tile and marks one of its landing cells.
const Marks kHintAcross{"a hint from (1,1) to (3,1)", kSelection, {1, 1}, {{1, 1}, {3, 1}}};
// Both hints select the same tile, but each leaves out one of its two legal landings. That shows
// whether a click is judged by the marks or by the rules of the jump.
const Marks kHintDown{"a hint from (1,1) to (1,3)", kSelection, {1, 1}, {{1, 1}, {1, 3}}};
// A selected cell is filled in although Show All is on. The cases below expect a click on (1,1) to
// select it, not to deselect it, so the leftover value must not count in this mode.
const Marks kShowAllOn{"Show All", kShowAll, {1, 1}, {{1, 1}, {2, 1}}};

// The expected action. Where a kind has no use for a cell, the table expects (0,0): Select and
// Deselect fill in the source alone, Move fills in both ends, Ignore and Keep neither.
struct ClickCase {
    const Marks* marks;
    Cell cell;
    ClickKind kind;
    Cell from;
    Cell to;
};

// Turns a kind into text so that a failed comparison prints "Move" and "Keep" instead of raw
// values. The switch has no default, which lets a compiler warn when a new kind is left out; the
// "?" covers a value that matches no case.
const char* kindName(ClickKind k) {
    switch (k) {
        case ClickKind::Ignore: return "Ignore";
        case ClickKind::Select: return "Select";
        case ClickKind::Deselect: return "Deselect";
        case ClickKind::Move: return "Move";
        case ClickKind::Redo: return "Redo";
        case ClickKind::Keep: return "Keep";
    }
    return "?";
}

// The same cell gives different answers under different marks. The empty (4,1) is ignored with
// nothing selected, yet gives Keep while red is selected. The yellow (3,1) is a Move when marked,
// but a Select under the hint that marks only (1,3), although red could legally jump there.
// Positions without a cell stay Ignore even with a selection, as (2,2) and (5,1) show.
TEST(Click, DecidedFromTheBoardAndItsMarks) {
    const ClickCase cases[] = {
        {&kNone, {1, 1}, ClickKind::Select, {1, 1}, {0, 0}},
        {&kNone, {4, 1}, ClickKind::Ignore, {0, 0}, {0, 0}},     // empty
        {&kNone, {2, 2}, ClickKind::Ignore, {0, 0}, {0, 0}},     // no cell
        {&kNone, {0, 1}, ClickKind::Ignore, {0, 0}, {0, 0}},     // left of the rows
        {&kNone, {19, 1}, ClickKind::Ignore, {0, 0}, {0, 0}},    // beyond the last column
        {&kNone, {-1, 1}, ClickKind::Ignore, {0, 0}, {0, 0}},
        {&kNone, {1, 0}, ClickKind::Ignore, {0, 0}, {0, 0}},     // above the board
        {&kNone, {1, 4}, ClickKind::Ignore, {0, 0}, {0, 0}},     // a row without cells
        {&kNone, {1, 10}, ClickKind::Ignore, {0, 0}, {0, 0}},    // below the last row
        {&kNone, {1, 12}, ClickKind::Ignore, {0, 0}, {0, 0}},    // below the board's rows
        {&kRedSelected, {1, 1}, ClickKind::Deselect, {1, 1}, {0, 0}},
        {&kRedSelected, {3, 1}, ClickKind::Move, {1, 1}, {3, 1}},  // a landing cell holding a tile
        {&kRedSelected, {1, 3}, ClickKind::Move, {1, 1}, {1, 3}},
        {&kRedSelected, {2, 1}, ClickKind::Select, {2, 1}, {0, 0}},
        {&kRedSelected, {4, 2}, ClickKind::Select, {4, 2}, {0, 0}},
        {&kRedSelected, {4, 1}, ClickKind::Keep, {0, 0}, {0, 0}},
        {&kRedSelected, {3, 2}, ClickKind::Keep, {0, 0}, {0, 0}},
        {&kRedSelected, {2, 2}, ClickKind::Ignore, {0, 0}, {0, 0}},
        {&kRedSelected, {5, 1}, ClickKind::Ignore, {0, 0}, {0, 0}},
        {&kHintAcross, {3, 1}, ClickKind::Move, {1, 1}, {3, 1}},
        {&kHintAcross, {1, 3}, ClickKind::Keep, {0, 0}, {0, 0}},  // a landing, not marked
        {&kHintAcross, {1, 1}, ClickKind::Deselect, {1, 1}, {0, 0}},
        {&kHintDown, {1, 3}, ClickKind::Move, {1, 1}, {1, 3}},
        {&kHintDown, {3, 1}, ClickKind::Select, {3, 1}, {0, 0}},  // a landing, not marked
        {&kShowAllOn, {2, 1}, ClickKind::Select, {2, 1}, {0, 0}},
        {&kShowAllOn, {1, 1}, ClickKind::Select, {1, 1}, {0, 0}},
        {&kShowAllOn, {3, 1}, ClickKind::Select, {3, 1}, {0, 0}},
        {&kShowAllOn, {4, 1}, ClickKind::Ignore, {0, 0}, {0, 0}},
        {&kShowAllOn, {1, 3}, ClickKind::Ignore, {0, 0}, {0, 0}},  // red's landing
    };
    const Game g = smallBoard();
    MarkMap marks;
    for (const ClickCase& c : cases) {
        const Marks& m = *c.marks;
        mark(marks, m.cells, m.markState);
        const ClickAction got = decideClick(g, m.markState, m.selected, marks, c.cell);
        // Names the marking and the clicked cell in each failure message, since the checks run in
        // one loop and the line number would not tell the cases apart.
        const std::string where = std::string(m.what) + ", click on (" + std::to_string(c.cell.col) + "," +
                                  std::to_string(c.cell.row) + ")";
        EXPECT_EQ(kindName(got.kind), std::string(kindName(c.kind))) << where;
        EXPECT_EQ(got.from, c.from) << where;
        EXPECT_EQ(got.to, c.to) << where;
    }
}

// A click counts as a redo when both ends match the newest undone move. The records are written as
// source column, landing column, source row, landing row, so {1, 3, 1, 1} is (1,1) to (3,1) and
// {1, 1, 1, 3} is (1,1) to (1,3).
TEST(Click, OnTheMoveUndoneLastIsARedo) {
    struct Case {
        const char* what;
        RedoRecord undoneLast;
        ClickKind kind;
    } cases[] = {
        {"the same tile and landing", {1, 3, 1, 1}, ClickKind::Redo},
        {"another tile to the same landing", {5, 3, 1, 1}, ClickKind::Move},
        {"the same tile to another landing", {1, 1, 1, 3}, ClickKind::Move},
    };
    MarkMap marks;
    mark(marks, {{1, 1}, {3, 1}}, kSelection);
    for (const Case& c : cases) {
        Game g = smallBoard();
        // With this record below it, the move under test sits on top in slot 2. A decision that
        // looked at slot 1 would miss the match and answer Move in the first case.
        pushRedo(g.history, {1, 1, 1, 1});  // an older undone move
        pushRedo(g.history, c.undoneLast);
        EXPECT_EQ(kindName(decideClick(g, kSelection, {1, 1}, marks, {3, 1}).kind), std::string(kindName(c.kind)))
            << c.what;
    }
    Game g = smallBoard();
    pushRedo(g.history, {1, 3, 1, 1});
    clearRedo(g.history);  // the record stays in its slot, undone no more
    EXPECT_EQ(decideClick(g, kSelection, {1, 1}, marks, {3, 1}).kind, ClickKind::Move);
}

// The action carries the ends of a legal jump for the four kinds, so nothing but the kind can hold
// applyClick back. The waiting redo record must survive as well: looking around the board does not
// cost the player the undone moves.
TEST(Click, OnlyMovesAndRedosChangeTheGame) {
    for (ClickKind kind : {ClickKind::Ignore, ClickKind::Select, ClickKind::Deselect, ClickKind::Keep}) {
        Game g = smallBoard();
        pushRedo(g.history, {1, 3, 1, 1});
        const Game before = g;
        EXPECT_FALSE(applyClick(g, {kind, {1, 1}, {3, 1}}, 500)) << kindName(kind);
        EXPECT_EQ(g.board, before.board) << kindName(kind);
        EXPECT_EQ(g.history.redoCount, 1) << kindName(kind);
        EXPECT_EQ(g.history.historyCount, 0) << kindName(kind);
        EXPECT_EQ(g.state.clock.lastMoveTime, before.state.clock.lastMoveTime) << kindName(kind);
        EXPECT_FALSE(g.state.file.gameChanged) << kindName(kind);
    }
}

TEST(Click, AMoveByHandDropsTheMovesUndone) {
    Game g = smallBoard();
    // This undone move, (4,2) to (4,4), has nothing to do with the click, so it is dropped because
    // a new move was made and not because it matched.
    pushRedo(g.history, {4, 4, 2, 4});
    const auto m = applyClick(g, {ClickKind::Move, {1, 1}, {3, 1}}, 500);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->from(), (Cell{1, 1}));
    EXPECT_EQ(m->to(), (Cell{3, 1}));
    // Red jumps over a red tile, which vanishes, and lands on yellow, which mixes to orange. Two
    // of the three cells end up empty.
    EXPECT_EQ(g.board.at(1, 1), kEmpty);
    EXPECT_EQ(g.board.at(2, 1), kEmpty);
    EXPECT_EQ(g.board.at(3, 1), kOrange);
    EXPECT_EQ(g.history.historyCount, 1);
    EXPECT_EQ(g.history.redoCount, 0);
    EXPECT_EQ(g.state.progress.moveCount, 1);
    EXPECT_TRUE(g.state.file.gameChanged);
    EXPECT_FLOAT_EQ(g.state.clock.lastMoveTime, 500);
}

// Three moves undone, then one made by clicking on its tile and landing
// cell: the first of the three is a redo and keeps the other two; any
// other drops all three.
TEST(Click, ReplayingByHandKeepsTheRestOfTheRedos) {
    for (bool replayFirst : {true, false}) {
        Game g = newGame(1, 6, 3, 4000.0);
        std::vector<std::pair<Cell, Cell>> made;
        for (int k = 0; k < 3; ++k) {
            const auto moves = legalMoves(g);
            ASSERT_FALSE(moves.empty());
            made.push_back(moves.front());
            applyMove(g, moves.front().first, moves.front().second);
        }
        // Undoing runs backwards, so the first move made is the last one undone and ends up on top
        // of the redo store.
        for (int k = 0; k < 3; ++k) undoMove(g, 0);
        const Game undone = g;
        std::pair<Cell, Cell> click = made.front();
        // Settles on the last legal move that differs from the one undone last. The assertion
        // below stops the test if the position offers no second move, since the loop would then
        // leave the click unchanged.
        if (!replayFirst)
            for (const auto& m : legalMoves(g))
                if (m != made.front()) click = m;
        ASSERT_EQ(click == made.front(), replayFirst);

        MarkMap marks;
        mark(marks, {click.first, click.second}, kSelection);
        const ClickAction a = decideClick(g, kSelection, click.first, marks, click.second);
        EXPECT_EQ(a.kind, replayFirst ? ClickKind::Redo : ClickKind::Move);
        applyClick(g, a, 900);
        EXPECT_EQ(g.history.historyCount, 1);
        EXPECT_EQ(g.history.redoCount, replayFirst ? 2 : 0);
        EXPECT_FLOAT_EQ(g.state.clock.lastMoveTime, 900);
        // Plays the same jump straight through applyMove on a copy of the undone game. Whether the
        // click went through as a redo or as a new move, the board and tile count must match that
        // copy; just the stores differ, with 2 redos left or 0.
        Game byRule = undone;
        applyMove(byRule, click.first, click.second);
        EXPECT_EQ(g.board, byRule.board);
        EXPECT_EQ(g.state.position.tileCount, byRule.state.position.tileCount);
    }
}

}  // namespace
}  // namespace vorendal
