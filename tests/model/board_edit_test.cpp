// Board editing: the two forms of a board and the " Board" commands.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "model/board_edit.h"
#include "model/random.h"

namespace vorendal {
namespace {

// The blank editing board of a grid kind.
Board blank(int hexGrid) {
    Board b;
    // The level catalogue keeps the blanks under numbers outside the playable boards: 0 is the
    // hexagonal one, -1 the square one.
    loadLevel(b, hexGrid ? 0 : -1);
    return b;
}

bool inShape(int hexGrid, int c, int r) {
    // The row is tested first, so shapeFirst and shapeLast are asked only about rows the grid has.
    return r >= 1 && r <= rowCount(hexGrid) && c >= shapeFirst(hexGrid, r) && c <= shapeLast(hexGrid, r);
}

// The cells of the full shape, row by row.
std::vector<std::pair<int, int>> shapeCells(int hexGrid) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 1; r <= rowCount(hexGrid); ++r)
        for (int c = shapeFirst(hexGrid, r); c <= shapeLast(hexGrid, r); ++c) cells.push_back({c, r});
    return cells;
}

// Where each cell goes under a command: found by moving a single tile.
std::pair<int, int> imageOf(int hexGrid, std::pair<int, int> cell, void (*command)(Board&, int)) {
    Board b = blank(hexGrid);
    // 7 is the code of a tile in the editing form.
    b.at(cell.first, cell.second) = 7;
    command(b, hexGrid);
    // Stays at -1, -1 when the tile is lost, which inShape then rejects.
    std::pair<int, int> found{-1, -1};
    int tiles = 0;
    // The scan takes in the border and the range columns too, so a tile pushed out of the shape is
    // still found. On the blank's playing rows the ranges start at 1 to 5 and end at 12 to 16, so
    // they are not mistaken for a 7.
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c)
            if (b.at(c, r) == 7) {
                found = {c, r};
                ++tiles;
            }
    EXPECT_EQ(tiles, 1) << "cell " << cell.first << "," << cell.second;
    return found;
}

// A random editing board and its tile count.
Board randomBoard(int hexGrid, uint32_t seed, int& tiles) {
    Board b = blank(hexGrid);
    Random rng;
    // A fixed seed gives the same board on each run, so a failure can be repeated from the seed in
    // its message.
    seedRandom(rng, seed);
    tiles = 0;
    for (int r = 1; r <= rowCount(hexGrid); ++r)
        for (int c = b.first(r); c <= b.last(r); ++c)
            if (nextReal(rng) < 0.5) {
                b.at(c, r) = 7;
                ++tiles;
            }
    return b;
}

// Every position outside the shape holds 8, every cell 0 or 7.
void expectEditingForm(const Board& b, int hexGrid, int tiles, const std::string& what) {
    int n = 0;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kHeaderCol; ++c) {
            if (inShape(hexGrid, c, r)) {
                EXPECT_TRUE(b.at(c, r) == 0 || b.at(c, r) == 7) << what << " at " << c << "," << r;
                // The comparison adds 1 for a tile and 0 otherwise; the sum must match the count
                // the caller has been keeping.
                n += b.at(c, r) == 7;
            } else {
                EXPECT_EQ(b.at(c, r), 8) << what << " at " << c << "," << r;
            }
        }
    EXPECT_EQ(n, tiles) << what;
}

TEST(BoardShape, RowsOfBothGrids) {
    // First and last column of each row. Odd rows have 12 cells and even rows 11, and the start
    // moves right by one on every odd row after the first: 5 * 12 + 4 * 11 = 104 cells.
    const int hexRows[9][2] = {{1, 12}, {2, 12}, {2, 13}, {3, 13}, {3, 14}, {4, 14}, {4, 15}, {5, 15}, {5, 16}};
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(shapeFirst(1, r), hexRows[r - 1][0]) << r;
        EXPECT_EQ(shapeLast(1, r), hexRows[r - 1][1]) << r;
    }
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(std::make_pair(shapeFirst(0, r), shapeLast(0, r)), std::make_pair(1, 12));
    // The blanks of the level catalogue are the full shapes.
    for (int hex : {0, 1}) {
        // toggleCell and the commands are tested against shapeFirst and shapeLast, while
        // randomBoard walks the stored ranges; this ties the two together.
        const Board b = blank(hex);
        for (int r = 1; r <= rowCount(hex); ++r) {
            EXPECT_EQ(b.first(r), shapeFirst(hex, r));
            EXPECT_EQ(b.last(r), shapeLast(hex, r));
        }
        expectEditingForm(b, hex, 0, "blank");
    }
}

// Each command, on each grid, against its inverse and its period. A flip
// done twice gives the board back for any flip that undoes itself: where
// each cell goes is checked cell by cell (SquareMovesAndFlipsCellByCell).
TEST(BoardCommands, PermutationsAndInverses) {
    using Command = void (*)(Board&, int);
    // The commands in there are run first, then those in back, and the board must be the starting
    // one again. An empty back means that there alone has to come full circle.
    struct Case {
        const char* name;
        int hexGrid;
        std::vector<Command> there;
        std::vector<Command> back;
    };
    // The round brackets matter: they make n copies of c, where braces would ask for a list of
    // elements.
    auto times = [](Command c, int n) { return std::vector<Command>(n, c); };
    // A square row has 12 cells and a column 8, so 12 moves sideways or 8 up or down come full
    // circle. Hexagonal rows are 12 or 11 long, so there the moves are undone by their opposites
    // instead.
    const Case cases[] = {
        {"hex flip horizontal twice", 1, times(boardFlipHorizontal, 2), {}},
        {"square flip horizontal twice", 0, times(boardFlipHorizontal, 2), {}},
        {"hex flip vertical twice", 1, times(boardFlipVertical, 2), {}},
        {"square flip vertical twice", 0, times(boardFlipVertical, 2), {}},
        {"hex left 4, right 4", 1, times(boardMoveLeft, 4), times(boardMoveRight, 4)},
        {"square left 4, right 4", 0, times(boardMoveLeft, 4), times(boardMoveRight, 4)},
        {"square left 12", 0, times(boardMoveLeft, 12), {}},
        {"square right 12", 0, times(boardMoveRight, 12), {}},
        {"hex left 12 and right 12", 1, times(boardMoveLeft, 12), times(boardMoveRight, 12)},
        {"square up 8", 0, times(boardMoveUp, 8), {}},
        {"square down 8", 0, times(boardMoveDown, 8), {}},
        {"square up, down", 0, {boardMoveUp}, {boardMoveDown}},
        {"hex up, down", 1, {boardMoveUp}, {boardMoveDown}},
        {"hex down, up", 1, {boardMoveDown}, {boardMoveUp}},
        {"hex up 5, down 5", 1, times(boardMoveUp, 5), times(boardMoveDown, 5)},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            int tiles = 0;
            const Board start = randomBoard(c.hexGrid, seed, tiles);
            Board b = start;
            for (Command k : c.there) {
                k(b, c.hexGrid);
                // Checked after every step, so a command that drops a tile or writes outside the
                // shape is caught even if a later one hides it.
                expectEditingForm(b, c.hexGrid, tiles, c.name);
            }
            for (Command k : c.back) k(b, c.hexGrid);
            // A permutation that is wrong but undone by an equally wrong partner would pass here;
            // the cell by cell tests below pin down the actual targets.
            EXPECT_EQ(b, start) << c.name << ", seed " << seed;
        }
    }
}

// Every command moves each cell of the shape to one cell of the shape,
// no two to the same one.
TEST(BoardCommands, EachIsAPermutationOfTheShape) {
    using Command = void (*)(Board&, int);
    const std::pair<const char*, Command> commands[] = {
        {"flip horizontal", boardFlipHorizontal}, {"flip vertical", boardFlipVertical},
        {"left", boardMoveLeft},   {"right", boardMoveRight},
        {"up", boardMoveUp},       {"down", boardMoveDown},
    };
    for (int hex : {0, 1})
        for (const auto& [name, command] : commands) {
            const auto cells = shapeCells(hex);
            // Keyed by target cell. With every target inside the shape, as many keys as cells
            // means no two cells share a target: on the hexagonal grid 104 keys are needed, and a
            // single clash would leave 103.
            std::map<std::pair<int, int>, int> hits;
            for (const auto& cell : cells) {
                const auto to = imageOf(hex, cell, command);
                EXPECT_TRUE(inShape(hex, to.first, to.second)) << name << " hex " << hex;
                ++hits[to];
            }
            EXPECT_EQ(hits.size(), cells.size()) << name << " hex " << hex;
        }
}

TEST(BoardCommands, HexagonalMoveUpAndDownCells) {
    // Move Up sends (c, r) to (c, r - 1) but for the cells that wrap.
    std::map<std::pair<int, int>, std::pair<int, int>> up = {
        {{1, 1}, {13, 9}}, {{2, 1}, {14, 9}}, {{3, 1}, {15, 9}}, {{4, 1}, {16, 9}},
        {{13, 3}, {1, 1}}, {{14, 5}, {2, 3}}, {{15, 7}, {3, 5}}, {{16, 9}, {4, 7}},
    };
    // Row 9 spans columns 5 to 16. Columns 5 to 12 of row 1 therefore keep their column when they
    // wrap, while 1 to 4 would miss row 9 and land 12 further right, at 13 to 16.
    for (int c = 5; c <= 12; ++c) up[{c, 1}] = {c, 9};
    // 4 from the left of row 1, 4 right ends and these 8. A smaller size would mean two entries
    // with the same key.
    EXPECT_EQ(up.size(), 16u);
    for (const auto& cell : shapeCells(1)) {
        const auto it = up.find(cell);
        const std::pair<int, int> expected = it != up.end() ? it->second : std::make_pair(cell.first, cell.second - 1);
        EXPECT_EQ(imageOf(1, cell, boardMoveUp), expected) << "up from " << cell.first << "," << cell.second;
        // Move Down is the way back.
        EXPECT_EQ(imageOf(1, expected, boardMoveDown), cell) << "down from " << expected.first << ","
                                                             << expected.second;
    }
}

TEST(BoardCommands, SquareMovesAndFlipsCellByCell) {
    // On the square grid a move past the edge comes back in at the opposite one, in the same
    // column or row.
    EXPECT_EQ(imageOf(0, {5, 1}, boardMoveUp), std::make_pair(5, 8));
    EXPECT_EQ(imageOf(0, {5, 3}, boardMoveUp), std::make_pair(5, 2));
    EXPECT_EQ(imageOf(0, {5, 8}, boardMoveDown), std::make_pair(5, 1));
    EXPECT_EQ(imageOf(0, {1, 4}, boardMoveLeft), std::make_pair(12, 4));
    EXPECT_EQ(imageOf(0, {12, 4}, boardMoveRight), std::make_pair(1, 4));
    // The square flips send column c to 13 - c and row r to 9 - r: column 3 goes to 10, row 2 to
    // 7.
    EXPECT_EQ(imageOf(0, {3, 2}, boardFlipHorizontal), std::make_pair(10, 2));
    EXPECT_EQ(imageOf(0, {3, 2}, boardFlipVertical), std::make_pair(3, 7));
    // Hexagonal rows of 11 keep their middle cell; row 5 stays put.
    const std::pair<int, int> row2[] = {{2, 12}, {3, 11}, {4, 10}, {5, 9}, {6, 8}, {7, 7}};
    // The columns of each pair add up to 14, the sum of the row's ends 2 and 12, and 7 is its own
    // mirror image. Both directions are tried, so the table needs just half of the row.
    for (auto [from, to] : row2) {
        EXPECT_EQ(imageOf(1, {from, 2}, boardFlipHorizontal), std::make_pair(to, 2));
        EXPECT_EQ(imageOf(1, {to, 2}, boardFlipHorizontal), std::make_pair(from, 2));
    }
    // Rows swap as r and 10 - r, but the column follows the slant: the first cell of row 1 becomes
    // the first cell of row 9, which is at column 5.
    EXPECT_EQ(imageOf(1, {1, 1}, boardFlipVertical), std::make_pair(5, 9));
    EXPECT_EQ(imageOf(1, {6, 5}, boardFlipVertical), std::make_pair(6, 5));
    EXPECT_EQ(imageOf(1, {1, 1}, boardMoveLeft), std::make_pair(12, 1));
}

TEST(BoardCommands, FillInvertAndTheFlag) {
    for (int hex : {0, 1}) {
        Board b = blank(hex);
        int tiles = 0;
        // Starts as true so that the fill has to clear it; starting from false would prove
        // nothing.
        bool changed = true;
        boardFill(b, hex, tiles, changed);
        EXPECT_EQ(tiles, hex ? 104 : 96);
        EXPECT_FALSE(changed) << "a full board counts as unchanged";
        expectEditingForm(b, hex, tiles, "filled");
        // Inverting a full board must give the blank one.
        boardInvert(b, hex, tiles);
        EXPECT_EQ(tiles, 0);
        EXPECT_EQ(b, blank(hex));
        int n = 0;
        Board r = randomBoard(hex, 9, n);
        // n goes in as the old count and comes out as the new one, which the next check compares
        // with the tiles on the board.
        boardInvert(r, hex, n);
        expectEditingForm(r, hex, n, "inverted");
    }
}

TEST(BoardCommands, MenuItemsAndTheUnsavedFlag) {
    // One row per menu item, run on the square board of 96 cells. Separators keep their place in
    // the numbering, so items 3 and 6 exist but do nothing. Inverting 5 tiles leaves 96 - 5 = 91,
    // and flips and moves are refused on an empty board.
    struct Case {
        const char* name;
        int item;
        int tiles;  // before
        bool acts;
        bool changed;  // after, from false
        int tilesAfter;
    } cases[] = {
        {"fill", 1, 5, true, false, 96},
        {"fill on empty", 1, 0, true, false, 96},
        {"invert on empty fills", 2, 0, true, true, 96},
        {"invert", 2, 5, true, true, 91},
        {"separator", 3, 5, false, false, 5},
        {"flip horizontal", 4, 5, true, true, 5},
        {"flip horizontal on empty", 4, 0, false, false, 0},
        {"flip vertical", 5, 5, true, true, 5},
        {"separator", 6, 5, false, false, 5},
        {"move left", 7, 5, true, true, 5},
        {"move right", 8, 5, true, true, 5},
        {"move up on empty", 9, 0, false, false, 0},
        {"move down", 10, 5, true, true, 5},
        {"no such item", 11, 5, false, false, 5},
    };
    for (const Case& c : cases) {
        Board b = blank(0);
        // Places the tiles from column 1 of row 3 onwards, so a case can ask for 12 at most.
        for (int k = 0; k < c.tiles; ++k) b.at(k + 1, 3) = 7;
        int tiles = c.tiles;
        bool changed = false;
        const Board before = b;
        EXPECT_EQ(runBoardCommand(b, 0, c.item, tiles, changed), c.acts) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(tiles, c.tilesAfter) << c.name;
        // A refused item must leave the board untouched. For items that act only the result, flag
        // and count are compared; the other tests cover the cells.
        if (!c.acts) {
            EXPECT_EQ(b, before) << c.name;
        }
    }
}

TEST(ToggleCell, CellsOnlyAndTheFlag) {
    Board b = blank(1);
    int tiles = 0;
    bool changed = false;
    const Board before = b;
    // Not cells: outside the shape, rows 0 and 10, the range columns.
    const std::pair<int, int> outside[] = {{1, 2}, {13, 1}, {16, 8}, {5, 0}, {5, 10}, {0, 5},
                                           {17, 5}, {18, 1}, {19, 1}, {20, 1}, {-1, 3}, {3, 11}};
    // Some of these positions lie outside the array, such as column -1 and row 11, so the range
    // test has to come before any access to the board.
    for (auto [c, r] : outside) EXPECT_FALSE(toggleCell(b, 1, c, r, tiles, changed)) << c << "," << r;
    EXPECT_EQ(b, before);
    EXPECT_EQ(tiles, 0);
    EXPECT_FALSE(changed);
    // Square row 9 is no row of the board.
    Board s = blank(0);
    EXPECT_FALSE(toggleCell(s, 0, 5, 9, tiles, changed));

    // The last cell of the last row, which exists only on the hexagonal grid. ASSERT ends the test
    // here, as the steps after it need the tile to be set.
    ASSERT_TRUE(toggleCell(b, 1, 16, 9, tiles, changed));
    EXPECT_EQ(b.at(16, 9), 7);
    EXPECT_EQ(tiles, 1);
    EXPECT_TRUE(changed);
    // Toggling the only tile off leaves the flag as it was.
    changed = false;
    ASSERT_TRUE(toggleCell(b, 1, 16, 9, tiles, changed));
    EXPECT_EQ(b.at(16, 9), 0);
    // The board is now empty, and an empty board counts as having nothing to save, so the flag is
    // not raised by this toggle.
    EXPECT_EQ(tiles, 0);
    EXPECT_FALSE(changed);
    // With another tile left it is set.
    toggleCell(b, 1, 1, 1, tiles, changed);
    toggleCell(b, 1, 2, 1, tiles, changed);
    // The two toggles above raised the flag; it is cleared so that the next one has to raise it
    // itself.
    changed = false;
    ASSERT_TRUE(toggleCell(b, 1, 2, 1, tiles, changed));
    EXPECT_EQ(tiles, 1);
    EXPECT_TRUE(changed);
}

// Class of every converted cell on a board drawn as text: '.' empty, 'x'
// a tile; the expectation as '.' (8) and '9', 'A' (10), 'B' (11).
void expectClasses(int hexGrid, const std::vector<std::string>& tiles, const std::vector<std::string>& classes) {
    Board b = blank(hexGrid);
    // Text row i is board row i + 1, and its first character falls on the first cell of that row,
    // not on column 1. Missing rows and short rows leave their cells empty.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        for (size_t j = 0; j < tiles[i].size(); ++j)
            if (tiles[i][j] == 'x') b.at(shapeFirst(hexGrid, r) + static_cast<int>(j), r) = 7;
    }
    toPlayingForm(b, hexGrid);
    for (int r = 1; r <= rowCount(hexGrid); ++r) {
        std::string got;
        for (int c = shapeFirst(hexGrid, r); c <= shapeLast(hexGrid, r); ++c) {
            const int v = b.at(c, r);
            // Any other code, such as a 7 left unconverted, turns into '?' and fails the
            // comparison.
            got += v == 8 ? '.' : v == 9 ? '9' : v == 10 ? 'A' : v == 11 ? 'B' : '?';
        }
        // Needs an expected string for every row of the grid, 8 or 9, even where the drawing had
        // fewer.
        EXPECT_EQ(got, classes[r - 1]) << "row " << r << (hexGrid ? " hex" : " square");
    }
}

TEST(ToPlayingForm, ClassesOfFullBoards) {
    // The class grows with the lines through a cell that have a neighbour on both sides. A corner
    // has none and gets 9, a side cell has only the line along the edge and gets 10, an inner cell
    // has all four and gets 11.
    expectClasses(0, std::vector<std::string>(8, std::string(12, 'x')),
                  {"9AAAAAAAAAA9", "ABBBBBBBBBBA", "ABBBBBBBBBBA", "ABBBBBBBBBBA", "ABBBBBBBBBBA", "ABBBBBBBBBBA",
                   "ABBBBBBBBBBA", "9AAAAAAAAAA9"});
    // The full hexagonal board is built-in board 1.
    std::vector<std::string> full;
    for (int r = 1; r <= 9; ++r) full.push_back(std::string(shapeLast(1, r) - shapeFirst(1, r) + 1, 'x'));
    // Only three lines count here. The left end of row 2 has cells above and below and on both
    // ends of its diagonal, two lines, hence 'A'; the left end of row 3 has no complete line,
    // hence '9'. This makes the side columns alternate.
    expectClasses(1, full,
                  {"9AAAAAAAAAA9", "ABBBBBBBBBA", "9BBBBBBBBBB9", "ABBBBBBBBBA", "9BBBBBBBBBB9", "ABBBBBBBBBA",
                   "9BBBBBBBBBB9", "ABBBBBBBBBA", "9AAAAAAAAAA9"});
    Board b = blank(1);
    int tiles = 0;
    bool changed = false;
    boardFill(b, 1, tiles, changed);
    toPlayingForm(b, 1);
    Board level1;
    loadLevel(level1, 1);
    // The header column is left out, but the range columns are compared too, so the converted
    // ranges must match the stored ones.
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c)
            if (c != kHeaderCol && r >= 1 && r <= 9) {
                EXPECT_EQ(b.at(c, r), level1.at(c, r)) << c << "," << r;
            }
}

TEST(ToPlayingForm, SingleTilesAndEmptyRows) {
    for (int hex : {0, 1}) {
        Board b = blank(hex);
        b.at(6, 4) = 7;
        toPlayingForm(b, hex);
        EXPECT_EQ(b.at(6, 4), 9);
        for (int r = 1; r <= rowCount(hex); ++r) {
            if (r == 4) {
                // The range closes in on the tiles: with one tile, first and last are both its
                // column.
                EXPECT_EQ(b.first(r), 6);
                EXPECT_EQ(b.last(r), 6);
            } else {
                // A row without tiles gets first 20 and last 0, so a loop from first to last does
                // not run.
                EXPECT_EQ(b.first(r), 20) << r;
                EXPECT_EQ(b.last(r), 0) << r;
            }
            for (int c = 0; c < kHeaderCol; ++c)
                if (!(c == 6 && r == 4)) {
                    EXPECT_EQ(b.at(c, r), 8) << c << "," << r;
                }
        }
    }
    // Lines that differ between the grids: the anti-diagonal counts only
    // on the square grid.
    expectClasses(0, {"..x", ".x", "x"}, {"..9.........", ".A..........", "9...........", std::string(12, '.'),
                                          std::string(12, '.'), std::string(12, '.'), std::string(12, '.'),
                                          std::string(12, '.')});
}

TEST(EditingForm, BackFromPlayingForm) {
    for (int hex : {0, 1})
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            int tiles = 0;
            const Board start = randomBoard(hex, seed, tiles);
            Board b = start;
            toPlayingForm(b, hex);
            // The count must be found again from the board alone, since the playing form replaces
            // the 7s with classes.
            EXPECT_EQ(toEditingForm(b, hex), tiles);
            // In the playing form the ranges have shrunk to the outermost tiles, so the way back
            // has to widen them to the full shape again.
            EXPECT_EQ(b, start) << "seed " << seed;
        }
    // An empty board too.
    Board e = blank(1);
    toPlayingForm(e, 1);
    EXPECT_EQ(toEditingForm(e, 1), 0);
    EXPECT_EQ(e, blank(1));
}

bool sameRange(const Board& a, const Board& b, int r) {
    // Rows without cells are written in two ways, 17 to 0 in built-in board 18 and 20 to 0 by
    // toPlayingForm. Both have first greater than last and mean the same, so the numbers
    // themselves are compared only for rows with cells.
    const bool emptyA = a.first(r) > a.last(r), emptyB = b.first(r) > b.last(r);
    if (emptyA || emptyB) return emptyA && emptyB;
    return a.first(r) == b.first(r) && a.last(r) == b.last(r);
}

TEST(EditingForm, BuiltInBoardsComeBack) {
    for (int n = 1; n <= 30; ++n) {
        Board level;
        loadLevel(level, n);
        // The grid kind is taken from the untouched level; a built-in board keeps it in row 1 of
        // the header column.
        const int hex = level.at(kHeaderCol, 1);
        Board b = level;
        const int tiles = toEditingForm(b, hex);
        int expected = 0;
        // Counted within the level's own ranges, leaving out the holes, which hold 8 as well.
        for (int r = 1; r <= rowCount(hex); ++r)
            for (int c = level.first(r); c <= level.last(r); ++c) expected += level.at(c, r) != 8;
        EXPECT_EQ(tiles, expected) << "board " << n;
        expectEditingForm(b, hex, tiles, "board " + std::to_string(n));
        toPlayingForm(b, hex);
        for (int r = 0; r < kBoardRows; ++r) {
            // Runs up to and including the header column, so the header has to come back as well
            // as the classes.
            for (int c = 0; c <= kHeaderCol; ++c) EXPECT_EQ(b.at(c, r), level.at(c, r)) << n << ": " << c << "," << r;
            // Rows the grid lacks hold no real range, so only playing rows are compared.
            if (r >= 1 && r <= rowCount(hex)) {
                EXPECT_TRUE(sameRange(b, level, r)) << "board " << n << " row " << r;
            }
        }
    }
}

TEST(EditingForm, GameInProgressKeepsItsTilesAndHoles) {
    Board b;
    loadLevel(b, 2);
    // Board 2 has 69 tile positions, so one emptied cell leaves the 68 expected below.
    b.at(5, 2) = 0;  // a cell left empty by a move
    b.at(6, 2) = 3;
    const int tiles = toEditingForm(b, 1);
    EXPECT_EQ(b.at(5, 2), 0);  // the hole stays a hole
    EXPECT_EQ(b.at(6, 2), 7);  // a tile of any colour is a tile
    EXPECT_EQ(tiles, 68);
    // The full width of row 2 on the hexagonal grid, whatever range the level had stored.
    EXPECT_EQ(b.first(2), 2);
    EXPECT_EQ(b.last(2), 12);

    // An editing board comes back as it is.
    const Board before = b;
    // The conversion must also accept a board already in editing form and change nothing.
    EXPECT_EQ(toEditingForm(b, 1), 68);
    EXPECT_EQ(b, before);
}

}  // namespace
}  // namespace vorendal
