// The board grid and the built-in boards.
#include <gtest/gtest.h>

#include "model/board.h"
#include "model_fixtures.h"

namespace vorendal {
namespace {

using testing::drawnBoard;

// Takes the playable boards 1 to 30 and also the editor's blanks, -1 for square and 0 for
// hexagonal.
Board level(int n) {
    Board b;
    loadLevel(b, n);
    return b;
}

TEST(LevelDecoding, FirstRowOfLevelOne) {
    const Board b = level(1);
    EXPECT_EQ(b.at(kHeaderCol, 1), 1);
    EXPECT_EQ(b.first(1), 1);
    EXPECT_EQ(b.last(1), 12);
    // Stored codes are position classes: the two ends of the row have no line with a neighbour on
    // both sides, the cells between them have the one along the row.
    EXPECT_EQ(b.at(1, 1), 9);
    for (int c = 2; c <= 11; ++c) {
        EXPECT_EQ(b.at(c, 1), 10) << "column " << c;
    }
    EXPECT_EQ(b.at(12, 1), 9);
    EXPECT_EQ(b.at(13, 1), kNoCell);
}

TEST(LevelDecoding, LevelEighteenHasRowsWithoutCells) {
    const Board b = level(18);
    for (int r : {1, 8}) {
        // First is greater than last, so a loop over the range does not run at all and needs no
        // special case for such a row.
        EXPECT_EQ(b.first(r), 17) << "row " << r;
        EXPECT_EQ(b.last(r), 0) << "row " << r;
        for (int c = 0; c <= 17; ++c) {
            EXPECT_EQ(b.at(c, r), kNoCell);
        }
    }
    EXPECT_EQ(b.first(2), 1);
    EXPECT_EQ(b.last(2), 12);
}

TEST(LevelDecoding, LevelSixteenIsASquareRectangle) {
    const Board b = level(16);
    EXPECT_EQ(b.at(kHeaderCol, 1), 0);
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c <= 17; ++c) {
            // Rows count from 1 and so do columns; row 0 and column 0 belong to the ring of 8s
            // around the board.
            const bool inside = r >= 1 && r <= 8 && c >= 1 && c <= 12;
            EXPECT_EQ(b.at(c, r) != kNoCell, inside) << c << "," << r;
        }
    for (int c = 0; c < kBoardCols; ++c)
        if (c != kHeaderCol) {
            // The range columns hold 8 here too. First and last are then equal, which looks like a
            // range of one cell at column 8, so code must check the row against rowCount before it
            // uses the range.
            EXPECT_EQ(b.at(c, 9), kNoCell) << "column " << c;
        }
}

TEST(LevelDecoding, EditorBlanksAreEmptyOutlines) {
    const Board square = level(-1);
    const Board hex = level(0);
    int squareCells = 0, hexCells = 0;
    for (int r = 0; r < kBoardRows; ++r) {
        // A blank holds 8 where a built-in board has its grid kind, so the kind cannot be read
        // from a blank and has to be passed along.
        EXPECT_EQ(square.at(kHeaderCol, r), kNoCell);
        EXPECT_EQ(hex.at(kHeaderCol, r), kNoCell);
        for (int c = 0; c <= 17; ++c) {
            const bool inSquare = r >= 1 && r <= 8 && c >= 1 && c <= 12;
            // The integer division makes the slant: row 4 runs from 6 / 2 = 3 to 27 / 2 = 13, and
            // row 5 from 3 to 14.
            const bool inHex = r >= 1 && r <= 9 && c >= (r + 2) / 2 && c <= (r + 23) / 2;
            EXPECT_EQ(square.at(c, r), inSquare ? kEmpty : kNoCell) << c << "," << r;
            EXPECT_EQ(hex.at(c, r), inHex ? kEmpty : kNoCell) << c << "," << r;
            squareCells += inSquare;
            hexCells += inHex;
        }
    }
    EXPECT_EQ(squareCells, 96);
    EXPECT_EQ(hexCells, 104);
}

TEST(LevelCatalogue, EveryBoardIsFramedByNoCells) {
    for (int n = kFirstLevel; n <= kLastLevel; ++n) {
        const Board b = level(n);
        for (int r = 0; r < kBoardRows; ++r) {
            // Thanks to this ring a look at the neighbour of an edge cell stays within the array
            // and finds no cell there.
            EXPECT_EQ(b.at(0, r), kNoCell) << "board " << n;
            EXPECT_EQ(b.at(17, r), kNoCell) << "board " << n;
        }
        for (int c = 0; c <= 17; ++c) {
            EXPECT_EQ(b.at(c, 0), kNoCell) << "board " << n;
            EXPECT_EQ(b.at(c, 10), kNoCell) << "board " << n;
        }
    }
}

// Tile positions of each built-in board, as the catalogue lists them.
constexpr int kTemplateTiles[31] = {0,  104, 69, 90, 82, 67, 61, 60, 37, 45, 49,
                                    88, 84,  86, 92, 72, 96, 92, 72, 88, 90, 64,
                                    60, 48,  52, 84, 84, 72, 72, 80, 87};

TEST(LevelCatalogue, TemplatesHoldTheirTilePositionsAndHeader) {
    for (int n = 1; n <= kLastLevel; ++n) {
        SCOPED_TRACE("board " + std::to_string(n));
        const Board b = level(n);
        // The catalogue has its hexagonal boards first, 1 to 15, then the square ones, 16 to 30.
        const int hexGrid = n <= 15 ? 1 : 0;
        EXPECT_EQ(b.at(kHeaderCol, 1), hexGrid);
        // Only row 1 of the header column carries the grid kind.
        for (int r = 0; r <= 9; ++r)
            if (r != 1) {
                EXPECT_EQ(b.at(kHeaderCol, r), 0) << "row " << r;
            }
        EXPECT_EQ(b.at(kHeaderCol, 10), kNoCell);
        for (int r = 0; r < kBoardRows; ++r)
            if (r == 0 || r > rowCount(hexGrid)) {
                EXPECT_EQ(b.first(r), kNoCell) << "row " << r;
                EXPECT_EQ(b.last(r), kNoCell) << "row " << r;
            }
        int positions = 0;
        for (int r = 1; r <= rowCount(hexGrid); ++r) {
            // An empty row has no ends to look at; its first could be 17, outside the playing
            // columns.
            if (b.first(r) <= b.last(r)) {
                EXPECT_NE(b.at(b.first(r), r), kNoCell) << "range of row " << r << " starts on a hole";
                EXPECT_NE(b.at(b.last(r), r), kNoCell) << "range of row " << r << " ends on a hole";
            }
            for (int c = 1; c <= 16; ++c) {
                const int code = b.at(c, r);
                if (code == kNoCell) continue;
                // No cell may lie outside its row's range. With both ends being cells as checked
                // above, the range is exactly as wide as the row needs.
                EXPECT_TRUE(inPlayingRange(b, hexGrid, {c, r})) << c << "," << r;
                EXPECT_TRUE(code >= 9 && code <= 11) << c << "," << r << " holds " << code;
                ++positions;
            }
        }
        EXPECT_EQ(positions, kTemplateTiles[n]);
    }
}

TEST(LevelCatalogue, NumbersOutsideTheCatalogueHaveNoString) {
    // One step past either end of the catalogue gives null, so a caller has to check the number or
    // the pointer.
    EXPECT_EQ(levelString(-2), nullptr);
    EXPECT_EQ(levelString(31), nullptr);
    EXPECT_NE(levelString(-1), nullptr);
    EXPECT_NE(levelString(30), nullptr);
}

TEST(PositionClass, ReproducesEveryStoredClass) {
    for (int n = 1; n <= kLastLevel; ++n) {
        const Board b = level(n);
        const int hexGrid = b.at(kHeaderCol, 1);
        for (int r = 1; r <= rowCount(hexGrid); ++r)
            for (int c = b.first(r); c <= b.last(r); ++c)
                if (b.at(c, r) != kNoCell) {
                    // The class is worked out while the neighbours hold classes themselves, so
                    // what counts must be whether a neighbour is a cell, not which code it has.
                    EXPECT_EQ(positionClass(b, hexGrid, c, r), b.at(c, r))
                        << "board " << n << " at " << c << "," << r;
                }
    }
}

// A small drawn board and the class expected at one of its cells. In a drawing '.' is a hole and a
// digit is the code of a cell, with 0 for an empty one.
struct ClassCase {
    const char* what;
    std::vector<std::string> rows;
    int hexGrid;
    Cell cell;
    int expected;
};

// GoogleTest finds this by the argument's type and prints the description instead of the raw bytes
// of the struct when a case fails.
void PrintTo(const ClassCase& k, std::ostream* os) { *os << k.what; }

// Has no state of its own; it only ties the parameter type to the test.
class PositionClassOf : public ::testing::TestWithParam<ClassCase> {};

TEST_P(PositionClassOf, CountsLinesWithBothEndsOnTheBoard) {
    const ClassCase& k = GetParam();
    const Game g = drawnBoard(k.rows, k.hexGrid);
    EXPECT_EQ(positionClass(g.board, k.hexGrid, k.cell.col, k.cell.row), k.expected);
}

// No line gives 9, one or two give 10, three or four give 11. The anti-diagonal counts on the
// square grid only, so the same drawing yields 10 there and 9 on the hexagonal one.
INSTANTIATE_TEST_SUITE_P(
    Lines, PositionClassOf,
    ::testing::Values(
        ClassCase{"lone cell", {"0"}, 1, {1, 1}, 9},
        ClassCase{"block centre, square: four lines", {"000", "000", "000"}, 0, {2, 2}, 11},
        ClassCase{"block centre, hexagonal: three lines", {"000", "000", "000"}, 1, {2, 2}, 11},
        ClassCase{"block corner", {"000", "000", "000"}, 0, {1, 1}, 9},
        ClassCase{"block side: one line", {"000", "000", "000"}, 0, {2, 1}, 10},
        ClassCase{"cross centre: two lines", {".0.", "000", ".0."}, 0, {2, 2}, 10},
        ClassCase{"anti-diagonal, square", {"..0", ".0.", "0.."}, 0, {2, 2}, 10},
        ClassCase{"anti-diagonal, hexagonal: no line", {"..0", ".0.", "0.."}, 1, {2, 2}, 9},
        ClassCase{"diagonal, hexagonal", {"0..", ".0.", "..0"}, 1, {2, 2}, 10},
        ClassCase{"tiles and empty cells both count", {"1", "0", "7"}, 1, {1, 2}, 10},
        ClassCase{"three lines: odd count rounds down", {"00.", "000", "000"}, 0, {2, 2}, 11}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RowRange, OnlyPlayableRowsAndTheirColumns) {
    const Board hex = level(1);
    const Board square = level(16);
    EXPECT_TRUE(inPlayingRange(hex, 1, {1, 1}));
    EXPECT_TRUE(inPlayingRange(hex, 1, {12, 1}));
    EXPECT_FALSE(inPlayingRange(hex, 1, {13, 1}));
    // Columns 19 and 20 store the row's range itself and must not pass for cells.
    EXPECT_FALSE(inPlayingRange(hex, 1, {19, 1}));
    EXPECT_FALSE(inPlayingRange(hex, 1, {20, 1}));
    EXPECT_FALSE(inPlayingRange(hex, 1, {5, 0}));
    EXPECT_FALSE(inPlayingRange(hex, 1, {5, 10}));
    // Row 9 is shifted to columns 5 to 16, so column 16 is in range here though column 13 is not
    // in row 1.
    EXPECT_TRUE(inPlayingRange(hex, 1, {16, 9}));
    EXPECT_FALSE(inPlayingRange(square, 0, {5, 9}));
    // Rows -1 and 11 lie outside the array, so the row has to be rejected before its range is
    // looked up.
    EXPECT_FALSE(inPlayingRange(square, 0, {5, -1}));
    EXPECT_FALSE(inPlayingRange(square, 0, {5, 11}));
}

// A hole inside a row's range is no cell; the ring round the playing
// area and everything beyond it read as 8, the header columns too.
TEST(RowRange, CellsAndCodesAroundThePlayingArea) {
    // Row 1 runs from column 1 to 3 with a hole at 2, row 2 has no cells, and row 3 holds one
    // empty cell.
    Game g = drawnBoard({"1.2", "", "0"}, 0);
    g.board.at(kHeaderCol, 1) = 0;  // as the built-in boards' header holds
    // Three questions that can differ for one position: the hole at (2, 1) is in range but is no
    // cell and reads as 8, while the empty cell at (1, 3) is a cell and reads as 0.
    const struct {
        Cell cell;
        bool inRange, holds;
        int code;
    } cases[] = {
        {{1, 1}, true, true, 1},       {{2, 1}, true, false, kNoCell}, {{3, 1}, true, true, 2},
        {{1, 3}, true, true, kEmpty},  {{4, 1}, false, false, kNoCell}, {{1, 2}, false, false, kNoCell},
        {{0, 1}, false, false, kNoCell}, {{1, 0}, false, false, kNoCell}, {{17, 1}, false, false, kNoCell},
        {{1, 10}, false, false, kNoCell}, {{-1, 1}, false, false, kNoCell}, {{18, 1}, false, false, kNoCell},
        {{19, 1}, false, false, kNoCell}, {{1, 11}, false, false, kNoCell}, {{1, -1}, false, false, kNoCell},
    };
    for (const auto& k : cases) {
        const std::string where = std::to_string(k.cell.col) + "," + std::to_string(k.cell.row);
        EXPECT_EQ(inPlayingRange(g.board, 0, k.cell), k.inRange) << where;
        EXPECT_EQ(isCell(g.board, 0, k.cell), k.holds) << where;
        EXPECT_EQ(codeAt(g.board, k.cell), k.code) << where;
    }
    // Columns 18 and 19 of row 1 hold 0 and the range's first column,
    // never read as codes.
    EXPECT_EQ(g.board.at(kHeaderCol, 1), 0);
    // The raw value here is 1, yet codeAt gave 8 for the same position in the table above.
    EXPECT_EQ(g.board.at(kFirstCol, 1), 1);
}

}  // namespace
}  // namespace vorendal
