// Move rules: the colour tables, legality, moves, the tile list and the
// counts of movable tiles.
#include <gtest/gtest.h>

#include <random>

#include "model/rules.h"
#include "model_fixtures.h"

namespace vorendal {
namespace {

using testing::drawnBoard;
using testing::expectTileListMatches;
using testing::legalMoves;
using testing::newGame;
using testing::tileCells;
using testing::walkTiles;

// Each colour as the set of primaries it is made of: red 1, yellow 2, blue 4.
constexpr int kParts[8] = {0, 1, 3, 2, 6, 4, 5, 7};
// Reverses kParts by search. The eight entries are the distinct values 0 to 7, so each mask in
// that range belongs to one colour: 5 (red and blue) is found at index 6. A mask outside the range
// gives -1, which matches no table entry built here.
int colourOf(int parts) {
    for (int c = 0; c < 8; ++c)
        if (kParts[c] == parts) return c;
    return -1;
}
bool primary(int c) { return c == kRed || c == kYellow || c == kBlue; }

// Works out each entry from the primaries instead of copying the table. Landing on green (parts 6)
// with red (parts 1) shares nothing, so the union 7 gives grey. Landing on orange (3) with yellow
// (2) shares yellow, so the entry must be kNoCell.
TEST(ColourTables, LandingMixesDisjointColours) {
    for (int l = 0; l < 8; ++l)
        for (int m = 0; m < 8; ++m) {
            // kNoCell marks a pair that cannot be played, and it stays unless one of the branches
            // below finds a result.
            int expected = kNoCell;
            if (l == 0)
                expected = m;
            else if (m == 0 || l == m)
                expected = l;
            else if ((kParts[l] & kParts[m]) == 0)
                expected = colourOf(kParts[l] | kParts[m]);
            EXPECT_EQ(MixTable[l][m], expected) << "landing " << l << ", moving " << m;
        }
}

// A jumped mixture loses the mover's primaries and must contain all of them: grey (7) jumped by
// blue (4) leaves 3, which is orange. A jumped primary needs its own branch, because any primary
// may clear it. Red over yellow is legal although yellow holds no red, and the subset rule alone
// would refuse it.
TEST(ColourTables, JumpedCellKeepsWhatIsLeft) {
    for (int j = 0; j < 8; ++j)
        for (int m = 0; m < 8; ++m) {
            int expected = kNoCell;
            if (j == 0 || m == 0)
                expected = kNoCell;
            else if (primary(j))
                expected = primary(m) ? 0 : kNoCell;
            else if ((kParts[m] & ~kParts[j]) == 0)
                expected = colourOf(kParts[j] & ~kParts[m]);
            EXPECT_EQ(ResidueTable[j][m], expected) << "jumped " << j << ", moving " << m;
        }
}

// One row of three cells and the outcome expected of the jump. The last three fields are read only
// when `legal` is true, so refused cases leave them at zero.
struct JumpCase {
    const char* what;
    std::string row;  // moving tile, jumped cell, landing cell
    int limit;
    bool legal;
    int residue = 0;
    int mix = 0;
    int tileChange = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the description in a failure
// message. It has to stay in the same namespace as JumpCase.
void PrintTo(const JumpCase& k, std::ostream* os) { *os << k.what; }

class Jump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(Jump, ChangesTheThreeCellsByTheTables) {
    const JumpCase& k = GetParam();
    Game g = drawnBoard({k.row}, 1, k.limit);
    const Cell from{1, 1}, over{2, 1}, to{3, 1};
    // Index into kDirections of the step one column to the right, matching the cells at columns 1,
    // 2 and 3. Reordering that table means changing this number too.
    constexpr int kRight = 4;
    EXPECT_EQ(isLegalJump(g, from, kRight), k.legal);
    // The moving tile stands at column 1 of the only drawn row, so its one neighbour is to the
    // right and canMove must agree with that single direction.
    EXPECT_EQ(canMove(g, from), k.legal);
    EXPECT_EQ(jumpAllowed(g.board.at(from), g.board.at(over), g.board.at(to), k.limit), k.legal);
    if (!k.legal) return;

    // Stale values planted so that the checks after the move show applyMove clearing them, not
    // merely finding them at their defaults.
    g.state.position.possibleReady = true;
    g.state.position.possibleCount = 5;
    pushRedo(g.history, {7, 7, 7, 7});
    // Copied before the move because the record must hold the codes the three cells had
    // beforehand, and applyMove overwrites all three.
    const Board before = g.board;
    const int tilesBefore = g.state.position.tileCount;
    const MoveRecord rec = applyMove(g, from, to);

    EXPECT_EQ(g.board.at(from), kEmpty);
    EXPECT_EQ(g.board.at(over), k.residue);
    EXPECT_EQ(g.board.at(to), k.mix);
    EXPECT_EQ(g.state.position.tileCount - tilesBefore, k.tileChange);
    expectTileListMatches(g);
    EXPECT_EQ(g.state.progress.moveCount, 1);
    EXPECT_TRUE(g.state.file.gameChanged);
    EXPECT_FALSE(g.state.position.possibleReady);
    EXPECT_EQ(g.state.position.possibleCount, 0);
    EXPECT_EQ(g.history.historyCount, 1);
    // The history counts from 1: the first move is stored at index 1, which equals historyCount.
    EXPECT_EQ(g.history.moves[1], rec);
    EXPECT_EQ(rec.from(), from);
    EXPECT_EQ(rec.over(), over);
    EXPECT_EQ(rec.to(), to);
    EXPECT_EQ(rec.fromCode, before.at(from));
    EXPECT_EQ(rec.overCode, before.at(over));
    EXPECT_EQ(rec.toCode, before.at(to));
    EXPECT_EQ(g.history.redoCount, 1) << "a move leaves the redo store to its caller";
    EXPECT_TRUE(leftByMove(g.board, rec));
    // Puts a code in the jumped cell that differs from the residue: red where the move left it
    // empty, empty where it left a tile. One altered cell is enough for leftByMove to refuse.
    g.board.at(over) = static_cast<int16_t>(k.residue == 0 ? kRed : 0);
    EXPECT_FALSE(leftByMove(g.board, rec)) << "the jumped cell no longer as the move left it";
}

// In "135" the yellow tile goes and blue takes up red, so three tiles become one, a change of -2.
// In "120" orange gives up its red and stays as yellow while red lands, so two tiles remain and
// the change is 0. The pairs that differ only in the limit show that grey, as a result or as a
// mover, needs a limit of 7. "11" draws no third column, so that landing place is no cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, Jump,
    ::testing::Values(
        JumpCase{"red over red into an empty cell", "110", 6, true, 0, kRed, -1},
        JumpCase{"red over yellow onto blue", "135", 6, true, 0, kPurple, -2},
        JumpCase{"red over yellow onto green without grey", "134", 6, false},
        JumpCase{"red over yellow onto green with grey", "134", 7, true, 0, kGrey, -2},
        JumpCase{"red over orange into an empty cell", "120", 6, true, kYellow, kRed, 0},
        JumpCase{"red over orange onto red", "121", 6, true, kYellow, kRed, -1},
        JumpCase{"blue over grey", "570", 7, true, kOrange, kBlue, 0},
        JumpCase{"grey over grey without grey", "770", 6, false},
        JumpCase{"grey over grey with grey", "770", 7, true, 0, kGrey, -1},
        JumpCase{"yellow over purple", "360", 7, false},
        JumpCase{"orange over orange onto red", "221", 7, false},
        JumpCase{"over an empty cell", "100", 7, false},
        JumpCase{"landing on no cell", "11", 7, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The same picture is drawn on both grids. Directions 6 and 7 serve the square grid alone, so the
// hexagonal copy must offer no move at all.
TEST(JumpDirections, DiagonalsOfTheSquareGridOnly) {
    struct Diagonal {
        std::vector<std::string> rows;
        Cell from;
        int direction;
    };
    const Diagonal cases[] = {
        {{"..0", ".1.", "1.."}, {1, 3}, 6},  // up and to the right
        {{"..1", ".1.", "0.."}, {3, 1}, 7},  // down and to the left
    };
    for (const Diagonal& d : cases) {
        Game square = drawnBoard(d.rows, 0);
        const Game hex = drawnBoard(d.rows, 1);
        EXPECT_TRUE(isLegalJump(square, d.from, d.direction));
        EXPECT_TRUE(canMove(square, d.from));
        EXPECT_FALSE(canMove(hex, d.from));
        EXPECT_EQ(countAllMovable(hex), 0);
        // A jump lands two steps from its start, so the direction's offsets are doubled.
        const Cell to{d.from.col + 2 * kDirections[d.direction].dc, d.from.row + 2 * kDirections[d.direction].dr};
        applyMove(square, d.from, to);
        EXPECT_EQ(square.board.at(to), kRed);
        EXPECT_EQ(square.state.position.tileCount, 1);
        expectTileListMatches(square);
    }
}

// Direction 3 steps down and to the right, here from (1,1) over (2,2) to (3,3).
TEST(JumpDirections, TheOtherDiagonalServesBothGrids) {
    for (int hexGrid : {0, 1}) {
        const Game g = drawnBoard({"1..", ".1.", "..0"}, hexGrid);
        EXPECT_TRUE(isLegalJump(g, {1, 1}, 3)) << "hexGrid " << hexGrid;
    }
}

TEST(JumpDirections, NoJumpLeavesThePlayingArea) {
    // Every cell a red tile, up to the last column and row of the grid.
    for (int hexGrid : {0, 1}) {
        // Red over red onto red is allowed by both colour tables, so on this board colour never
        // refuses a jump and only the edge of the grid can.
        const Game g = drawnBoard(std::vector<std::string>(rowCount(hexGrid), std::string(16, '1')), hexGrid);
        for (auto [from, to] : legalMoves(g)) {
            EXPECT_TRUE(inPlayingRange(g.board, hexGrid, to)) << to.col << "," << to.row;
        }
        // A corner tile of the full grid has only inward jumps.
        const Cell corner{16, rowCount(hexGrid)};
        for (int d = 0; d < directionCount(hexGrid); ++d) {
            const Direction s = kDirections[d];
            // From the last column and row, a step that raises either coordinate leaves the grid
            // at once.
            if (s.dc > 0 || s.dr > 0) {
                EXPECT_FALSE(isLegalJump(g, corner, d)) << "direction " << d;
            }
        }
    }
}

// This check is about geometry and ranges only, not about what the cells hold. In the far-outside
// case the middle place is exactly halfway between the other two, -99 between -200 and 2, so being
// the midpoint is not enough: each step must also be a single cell in a valid direction.
TEST(JumpDirections, AJumpOnTheBoardIsThreePlacesInALineInsideTheRanges) {
    struct Line {
        const char* what;
        int hexGrid;
        Cell from, over, to;
        bool onBoard;
    };
    // Rows 1 to 3 span columns 1 to 3, whatever the cells hold.
    const Line cases[] = {
        {"along a row", 1, {1, 1}, {2, 1}, {3, 1}, true},
        {"down a column", 0, {2, 3}, {2, 2}, {2, 1}, true},
        {"the diagonal of both grids", 1, {3, 3}, {2, 2}, {1, 1}, true},
        {"the other diagonal on the square grid", 0, {3, 1}, {2, 2}, {1, 3}, true},
        {"the other diagonal on the hexagonal grid", 1, {3, 1}, {2, 2}, {1, 3}, false},
        {"over not between the others", 1, {1, 1}, {2, 2}, {3, 1}, false},
        {"a knight's step", 0, {1, 1}, {2, 1}, {2, 3}, false},
        {"landing past the row's range", 1, {2, 1}, {3, 1}, {4, 1}, false},
        {"landing on row 0", 0, {1, 2}, {1, 1}, {1, 0}, false},
        {"far outside the grid", 0, {-200, 1}, {-99, 1}, {2, 1}, false},
    };
    for (const Line& k : cases) {
        // Column 2 of the first two rows is no cell but lies inside the row's range, so the jumps
        // through it still count as on the board.
        const Game g = drawnBoard({"0.0", "0.0", "000"}, k.hexGrid);
        EXPECT_EQ(isJumpOnBoard(g.board, k.hexGrid, k.from, k.over, k.to), k.onBoard) << k.what;
    }
}

// Empty cells and gaps do not count: two tiles in the first row and two in the third make 4, and
// the blank row adds none.
TEST(TileList, CountTilesCountsTheTilesOfThePlayingRows) {
    const Game g = drawnBoard({"1.70", "", "0202"}, 0);
    EXPECT_EQ(countTiles(g.board, 0), 4);
    Game full = drawnBoard(std::vector<std::string>(9, std::string(16, '3')), 1);
    full.board.at(17, 9) = kRed;  // the column past the playing ones
    // Widening the range brings the extra tile into the row's span, yet the count must stay at 144
    // and not reach 145.
    full.board.at(kLastCol, 9) = 17;
    EXPECT_EQ(countTiles(full.board, 1), 9 * 16);
}

// walkTiles starts from the tail, so tiles come out in the order they were added although the head
// is the newest. Each removal takes a different position, because head, middle, tail and last tile
// each touch the sentinel's links differently.
TEST(TileList, NewTilesGoAtTheHead) {
    TileList t;
    clearTileList(t);
    const Cell a{1, 1}, b{2, 1}, c{3, 1};
    addTile(t, a);
    addTile(t, b);
    addTile(t, c);
    EXPECT_EQ(t.head, c);
    EXPECT_EQ(walkTiles(t), (std::vector<Cell>{a, b, c}));

    removeTile(t, b);  // from the middle
    EXPECT_EQ(walkTiles(t), (std::vector<Cell>{a, c}));
    removeTile(t, c);  // the head
    EXPECT_EQ(t.head, a);
    // With one tile left, it is head and tail together, and its previous link leads back to the
    // sentinel.
    EXPECT_EQ(t.prev(a), (Cell{0, 0}));
    EXPECT_EQ(walkTiles(t), (std::vector<Cell>{a}));
    addTile(t, b);
    removeTile(t, a);  // the tail
    EXPECT_EQ(walkTiles(t), (std::vector<Cell>{b}));
    // The sentinel's previous link names the tail, so it has to move to b when the old tail goes.
    EXPECT_EQ(t.prev({0, 0}), b);
    removeTile(t, b);  // the last one
    // An empty list is the sentinel linked to itself, which is what walkTiles relies on to return
    // nothing.
    EXPECT_EQ(t.head, (Cell{0, 0}));
    EXPECT_EQ(t.prev({0, 0}), (Cell{0, 0}));
}

// The rebuild scans rows from the top and columns from the left, adding each tile at the head. The
// last tile in board order, (3,3), therefore ends up as the head.
TEST(TileList, RebuildFollowsBoardOrder) {
    Game g = drawnBoard({"1.0", "03", ".25"}, 1);
    addTile(g.tiles, {3, 1});  // a stale entry the rebuild must drop
    rebuildTileList(g);
    EXPECT_EQ(walkTiles(g.tiles), (std::vector<Cell>{{1, 1}, {2, 2}, {2, 3}, {3, 3}}));
    EXPECT_EQ(g.tiles.head, (Cell{3, 3}));
}

TEST(TileList, RebuildOfABoardWithoutTilesIsEmpty) {
    Game g = drawnBoard({"11"}, 1);
    // Clears the cells directly, so the list still links two tiles that are gone. The rebuild must
    // reset it even though it finds nothing to add.
    g.board.at(1, 1) = g.board.at(2, 1) = kEmpty;
    rebuildTileList(g);
    EXPECT_EQ(g.tiles.head, (Cell{0, 0}));
    EXPECT_EQ(g.tiles.prev({0, 0}), (Cell{0, 0}));
}

// Plays whole games of random legal moves and checks the list after each one, so that removals and
// additions meet in many orders.
TEST(Moves, KeepTheTileListAndLowerThePrimaryTotal) {
    struct Start {
        int board, colours, level;
    };
    // The fixed seed gives the same choice of moves on every run, so a failure can be repeated.
    std::mt19937 pick(7);
    for (Start s : {Start{1, 6, 3}, Start{16, 7, 4}, Start{8, 1, 1}, Start{27, 3, 1}}) {
        SCOPED_TRACE("board " + std::to_string(s.board));
        Game g = newGame(s.board, s.colours, s.level, 3600.0 + s.board);
        expectTileListMatches(g);
        for (auto moves = legalMoves(g); !moves.empty(); moves = legalMoves(g)) {
            const auto [from, to] = moves[pick() % moves.size()];
            const int total = primaryTotal(g.board, g.state.position.hexGrid);
            applyMove(g, from, to);
            // Each jump takes at least one primary off the board: red over red into an empty cell
            // goes from 2 to 1. This strict fall is also what makes the loop end.
            EXPECT_LT(primaryTotal(g.board, g.state.position.hexGrid), total);
            expectTileListMatches(g);
            // Stops at the first broken move, since later moves would only repeat the failure on a
            // board already wrong.
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_EQ(g.state.progress.moveCount, g.history.historyCount);
        // The landing cell always holds a tile after a jump, so play can never clear the board
        // completely.
        EXPECT_GE(g.state.position.tileCount, 1);
    }
}

// Each tile weighs as many primaries as it is made of: 1 for red, yellow and blue, 2 for the
// mixtures and 3 for grey, 12 in all. The empty cell adds nothing.
TEST(PrimaryTotal, WeighsMixturesAndGrey) {
    const Game g = drawnBoard({"1234567", "0"}, 0);
    EXPECT_EQ(primaryTotal(g.board, 0), 1 + 2 + 1 + 2 + 1 + 2 + 3);
}

// Steps of the idle-time count until it completes.
int stepsToCount(Game& g) {
    resetPossibleCount(g);
    int steps = 0;
    // The bound keeps a count that never completes from hanging the test. It then returns one more
    // than the number of cells, which no expected step count equals.
    while (steps <= kBoardCols * kBoardRows) {
        ++steps;
        const bool done = countPossibleStep(g);
        // The return value and the stored flag must agree on each step, not just on the last.
        EXPECT_EQ(done, g.state.position.possibleReady);
        if (done) break;
    }
    return steps;
}

TEST(PossibleCount, TakesOneStepPerTile) {
    Game g = newGame(1, 6, 3, 5000.0);
    ASSERT_EQ(g.state.position.tileCount, 104);
    EXPECT_EQ(stepsToCount(g), 104);
    EXPECT_EQ(g.state.position.possibleCount, countAllMovable(g));
    EXPECT_GT(g.state.position.possibleCount, 0);

    const auto moves = legalMoves(g);
    ASSERT_FALSE(moves.empty());
    applyMove(g, moves.front().first, moves.front().second);
    EXPECT_FALSE(g.state.position.possibleReady);
    // A move discards the old count, and the new one takes as many steps as there are tiles now,
    // not the 104 of the start.
    EXPECT_EQ(stepsToCount(g), g.state.position.tileCount);
    EXPECT_EQ(g.state.position.possibleCount, countAllMovable(g));
}

TEST(PossibleCount, MatchesTheFullRecountOnEveryBoard) {
    for (int n = 1; n <= kLastLevel; ++n) {
        Game g = newGame(n, 7, 4, 100.0 * n);
        EXPECT_EQ(stepsToCount(g), g.state.position.tileCount) << "board " << n;
        EXPECT_EQ(g.state.position.possibleCount, countAllMovable(g)) << "board " << n;
    }
}

// Compares the search with the full list of legal moves: it must find a jump exactly when one
// exists, return a member of that list, and start from a cell that no other legal jump precedes.
TEST(FirstLegalJump, IsTheFirstInBoardAndDirectionOrder) {
    for (int board : {1, 16, 27}) {
        const Game g = newGame(board, 6, 3, 1000.0 + board);
        const auto all = legalMoves(g);
        const auto first = firstLegalJump(g);
        ASSERT_EQ(first.has_value(), !all.empty()) << board;
        if (!first) continue;
        // Board order is rows, then columns: the smallest source cell wins.
        auto before = [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
        for (const auto& m : all) EXPECT_FALSE(before(m.first, first->from)) << board;
        EXPECT_TRUE(std::find(all.begin(), all.end(), std::pair{first->from, first->to}) != all.end());
    }
    // Two tiles with a gap between them have nothing to jump over, so the result is empty.
    EXPECT_FALSE(firstLegalJump(drawnBoard({"1.1"}, 1)).has_value());
}

// An empty list still takes one step, the one that finds nothing and completes the count. In "110"
// only the left tile can move, since the right one would have to land on column 0.
TEST(PossibleCount, SmallLists) {
    Game empty = drawnBoard({"00"}, 1);
    EXPECT_EQ(stepsToCount(empty), 1);
    EXPECT_EQ(empty.state.position.possibleCount, 0);
    EXPECT_EQ(empty.scanCell, (Cell{0, 0}));

    Game single = drawnBoard({"100"}, 1);
    EXPECT_EQ(stepsToCount(single), 1);
    EXPECT_EQ(single.state.position.possibleCount, 0);

    Game pair = drawnBoard({"110"}, 1);
    EXPECT_EQ(stepsToCount(pair), 2);
    EXPECT_EQ(pair.state.position.possibleCount, 1);
    EXPECT_TRUE(countPossibleStep(pair)) << "a complete count stays complete";
    EXPECT_EQ(pair.state.position.possibleCount, 1);
}

// Starts from the state of a finished count with the scan stopped on a tile. A reset that left the
// scan cell there would make the next count begin partway through the list.
TEST(PossibleCount, ResetStartsFromTheSentinel) {
    Game g = drawnBoard({"110"}, 1);
    g.scanCell = {2, 1};
    g.state.position.possibleCount = 3;
    g.state.position.possibleReady = true;
    resetPossibleCount(g);
    EXPECT_EQ(g.scanCell, (Cell{0, 0}));
    EXPECT_EQ(g.state.position.possibleCount, 0);
    EXPECT_FALSE(g.state.position.possibleReady);
}

}  // namespace
}  // namespace vorendal
