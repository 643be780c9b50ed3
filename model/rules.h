// Move rules: the two colour tables, the jump directions, the list of
// tiles on the board and the moves themselves. Nothing here draws.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/board.h"
#include "model/game.h"
#include "model/history.h"

namespace vorendal {

// Colour codes.
constexpr int kRed = 1, kOrange = 2, kYellow = 3, kGreen = 4, kBlue = 5, kPurple = 6, kGrey = 7;

// MixTable[L][M]: what a landing cell holding L becomes when M lands on it.
// ResidueTable[J][M]: what a jumped cell holding J keeps when M jumps it.
// 8 marks a jump that is not allowed.
extern const int16_t MixTable[8][8];
extern const int16_t ResidueTable[8][8];

// Primaries in each colour: red, yellow, blue 1, mixtures 2, grey 3.
constexpr int kWeight[8] = {0, 1, 2, 1, 2, 1, 2, 3};

inline bool isTile(int code) { return code >= 1 && code <= 7; }

// Whether a tile of code moving may jump a cell holding jumped onto one
// holding landing: both tiles, and neither cell left with a code above
// limit (7 takes whatever the tables allow).
bool jumpAllowed(int moving, int jumped, int landing, int limit);
// The cells of an allowed jump as it leaves them: from empty, over
// holding what the jumped tile keeps, to the mixture.
void setJumpCells(Board& b, Cell from, Cell over, Cell to);
// Whether a board's cells are as the recorded move left them.
bool leftByMove(const Board& b, const MoveRecord& m);

// Jump directions in the order every scan tries them; the last two only
// on the square grid.
struct Direction {
    int dc;
    int dr;
};
extern const Direction kDirections[8];
inline int directionCount(int hexGrid) { return hexGrid ? 6 : 8; }

// Every cell holding a tile, doubly linked through four arrays parallel to
// the board. Cell (0,0) is the sentinel: the head's previous cell and the
// tail's next cell; the sentinel's previous cell is the tail.
struct TileList {
    int16_t prevCol[kBoardRows][kBoardCols] = {};
    int16_t prevRow[kBoardRows][kBoardCols] = {};
    int16_t nextCol[kBoardRows][kBoardCols] = {};
    int16_t nextRow[kBoardRows][kBoardCols] = {};
    Cell head{0, 0};

    Cell prev(Cell c) const { return {prevCol[c.row][c.col], prevRow[c.row][c.col]}; }
    Cell next(Cell c) const { return {nextCol[c.row][c.col], nextRow[c.row][c.col]}; }
};

// One game: the board and everything the rules keep beside it.
struct Game {
    Board board;
    GameState state;
    TileList tiles;
    MoveHistory history;
    Cell scanCell{0, 0};  // where the step-wise count of movable tiles stands
};

bool isLegalJump(const Game& g, Cell from, int direction);
// Whether the tile on `from` may jump onto `to` on the board now, under the
// game's colour limit.
bool isLegalMove(const Game& g, Cell from, Cell to);
bool canMove(const Game& g, Cell from);
// The cell midway between a tile and its landing cell.
Cell midpoint(Cell from, Cell to);
// Three places in a line of the grid, over between the others, each a
// place that may hold a cell of the board.
bool isJumpOnBoard(const Board& b, int hexGrid, Cell from, Cell over, Cell to);

void addTile(TileList& t, Cell c);
void removeTile(TileList& t, Cell c);
// Head (0,0) and the sentinel's links cleared: an empty list.
void clearTileList(TileList& t);
// Empties the list, then adds every tile in board order (rows, then
// columns). The tile count is left as it is.
void rebuildTileList(Game& g);

// Makes a legal jump: the three cells, the counts, the tile list and the
// history; restarts the count of movable tiles. Returns the record of the
// move (the three cells to redraw). Leaves the redo store alone: a move
// made by hand that is not a redo should clearRedo. The caller redraws,
// shows the counts and notes the time of the move.
MoveRecord applyMove(Game& g, Cell from, Cell to);

void resetPossibleCount(Game& g);
// One tile of the step-wise count, walking the tile list from the tail;
// true when this step completed it (at once on an empty list, and
// whenever the count is already complete).
bool countPossibleStep(Game& g);
// Counts every movable tile at once (rows and columns in board order).
int countAllMovable(const Game& g);

// The first legal jump in board order and direction order, if any.
struct Jump {
    Cell from;
    Cell to;
};
std::optional<Jump> firstLegalJump(const Game& g);
// Whether a jump from its tile to its landing cell is legal on g.
bool isLegalMove(const Game& g, const Jump& j);
// True when `line` played from g's position is legal move by move and
// ends on one tile.
bool lineSolves(const Game& g, const std::vector<Jump>& line);

// Total of primaries on the board (kWeight). Every move lowers it, so no
// game has more moves than its start total.
int primaryTotal(const Board& b, int hexGrid);
// Tiles on the board's playing rows and columns.
int countTiles(const Board& b, int hexGrid);

}  // namespace vorendal
