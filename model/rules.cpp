// Move rules: legality, the move itself, the tile list and the counts of
// movable tiles.
#include "model/rules.h"

namespace vorendal {

// Row 0 returns the moving code unchanged, since an empty landing cell mixes nothing in. The table
// is symmetric: 3 landing on 1 and 1 landing on 3 both give 2.
const int16_t MixTable[8][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7},
    {1, 1, 8, 2, 7, 6, 8, 8},
    {2, 8, 2, 8, 8, 7, 8, 8},
    {3, 2, 8, 3, 8, 4, 7, 8},
    {4, 7, 8, 8, 4, 8, 8, 8},
    {5, 6, 7, 4, 8, 5, 8, 8},
    {6, 8, 8, 7, 8, 8, 6, 8},
    {7, 8, 8, 8, 8, 8, 8, 7},
};

// Not symmetric: a 2 jumped by a 1 keeps 3, but a 1 jumped by a 2 is not allowed. The diagonal
// from 1 to 7 is 0, so a tile jumped by its own colour leaves the board.
const int16_t ResidueTable[8][8] = {
    {8, 8, 8, 8, 8, 8, 8, 8},
    {8, 0, 8, 0, 8, 0, 8, 8},
    {8, 3, 0, 1, 8, 8, 8, 8},
    {8, 0, 8, 0, 8, 0, 8, 8},
    {8, 8, 8, 5, 0, 3, 8, 8},
    {8, 0, 8, 0, 8, 0, 8, 8},
    {8, 5, 8, 8, 8, 1, 0, 8},
    {8, 4, 5, 6, 1, 2, 3, 0},
};

const Direction kDirections[8] = {
    {-1, -1}, {-1, 0}, {0, -1}, {1, 1}, {1, 0}, {0, 1}, {1, -1}, {-1, 1},
};

namespace {

// Table lookups that read anything outside the tables as "not allowed".
int16_t mixOf(int landing, int moving) {
    if (landing < 0 || landing > 7 || moving < 0 || moving > 7) return kNoCell;
    return MixTable[landing][moving];
}

int16_t residueOf(int jumped, int moving) {
    if (jumped < 0 || jumped > 7 || moving < 0 || moving > 7) return kNoCell;
    return ResidueTable[jumped][moving];
}

void setPrev(TileList& t, Cell c, Cell p) {
    t.prevCol[c.row][c.col] = static_cast<int16_t>(p.col);
    t.prevRow[c.row][c.col] = static_cast<int16_t>(p.row);
}

void setNext(TileList& t, Cell c, Cell n) {
    t.nextCol[c.row][c.col] = static_cast<int16_t>(n.col);
    t.nextRow[c.row][c.col] = static_cast<int16_t>(n.row);
}

// Playing rows start at 1, so no tile ever needs the links of this cell for itself.
constexpr Cell kSentinel{0, 0};

}  // namespace

bool jumpAllowed(int moving, int jumped, int landing, int limit) {
    if (!isTile(moving) || !isTile(jumped)) return false;  // only a tile jumps, only over a tile
    if (landing == kNoCell) return false;
    // One comparison covers both bars: an 8 from the tables exceeds a limit of 7 or less, and so
    // does a colour the game does not use. A 1 landing on a 4 makes 7, which a limit of 6 refuses.
    return residueOf(jumped, moving) <= limit && mixOf(landing, moving) <= limit;
}

void setJumpCells(Board& b, Cell from, Cell over, Cell to) {
    // All three codes are read before any is written, because both results depend on the moving
    // code and its cell is emptied first.
    const int16_t m = b.at(from);
    const int16_t j = b.at(over);
    const int16_t l = b.at(to);
    b.at(from) = kEmpty;
    b.at(over) = residueOf(j, m);
    b.at(to) = mixOf(l, m);
}

bool leftByMove(const Board& b, const MoveRecord& m) {
    return b.at(m.from()) == kEmpty && b.at(m.over()) == residueOf(m.overCode, m.fromCode) &&
           b.at(m.to()) == mixOf(m.toCode, m.fromCode);
}

bool isLegalJump(const Game& g, Cell from, int direction) {
    // Directions 6 and 7 pass here on either grid; callers stop at directionCount to keep them out
    // of hexagonal games.
    if (direction < 0 || direction >= 8) return false;
    const Direction d = kDirections[direction];
    const Cell over{from.col + d.dc, from.row + d.dr};
    const Cell to{from.col + 2 * d.dc, from.row + 2 * d.dr};
    return jumpAllowed(codeAt(g.board, from), codeAt(g.board, over), codeAt(g.board, to), g.state.position.colourLimit);
}

bool isLegalMove(const Game& g, Cell from, Cell to) {
    const Cell over = midpoint(from, to);
    // The range test comes first, so the board is indexed only with three cells already known to
    // be in range.
    return isJumpOnBoard(g.board, g.state.position.hexGrid, from, over, to) &&
           jumpAllowed(g.board.at(from), g.board.at(over), g.board.at(to), g.state.position.colourLimit);
}

bool canMove(const Game& g, Cell from) {
    if (!isTile(codeAt(g.board, from))) return false;
    const int n = directionCount(g.state.position.hexGrid);
    for (int d = 0; d < n; ++d)
        if (isLegalJump(g, from, d)) return true;
    return false;
}

// The division drops fractions: columns 2 and 5 give 3. A midpoint alone therefore does not prove
// a jump two cells long; isJumpOnBoard also compares the distance with each direction.
Cell midpoint(Cell from, Cell to) { return {(from.col + to.col) / 2, (from.row + to.row) / 2}; }

bool isJumpOnBoard(const Board& b, int hexGrid, Cell from, Cell over, Cell to) {
    if (!inPlayingRange(b, hexGrid, from) || !inPlayingRange(b, hexGrid, over) ||
        !inPlayingRange(b, hexGrid, to))
        return false;
    if (!(over == midpoint(from, to))) return false;
    for (int d = 0; d < directionCount(hexGrid); ++d)
        if (to.col - from.col == 2 * kDirections[d].dc && to.row - from.row == 2 * kDirections[d].dr)
            return true;
    return false;
}

void addTile(TileList& t, Cell c) {
    // On an empty list the head is the sentinel, so this line makes the new cell the tail. On any
    // other it links the old head back to the new one.
    setPrev(t, t.head, c);
    setNext(t, c, t.head);
    setPrev(t, c, kSentinel);
    t.head = c;
}

void removeTile(TileList& t, Cell c) {
    // The cell must be in the list. The ends need no branch: removing the tail makes the sentinel
    // its next cell, whose previous link then names the new tail.
    const Cell p = t.prev(c);
    const Cell n = t.next(c);
    setNext(t, p, n);
    setPrev(t, n, p);
    if (t.head == c) t.head = n;
}

void clearTileList(TileList& t) {
    t.head = kSentinel;
    // Links of other cells may stay stale, because addTile writes both links of a cell as it
    // enters.
    setPrev(t, kSentinel, kSentinel);
    setNext(t, kSentinel, kSentinel);
}

void rebuildTileList(Game& g) {
    clearTileList(g.tiles);
    // addTile inserts at the head, so the first cell found ends as the tail and a walk from the
    // tail follows board order.
    for (int r = 1; r <= lastRow(g.state.position.hexGrid); ++r)
        for (int c = rangeFirst(g.board, r); c <= rangeLast(g.board, r); ++c)
            if (isTile(g.board.at(c, r))) addTile(g.tiles, {c, r});
}

// Legality is not tested here, so callers check with isLegalMove or its like first. The list and
// the count change together: a jump onto an empty cell that removes the jumped tile gives +1 - 2 =
// -1, and one that mixes on landing and removes it gives -2.
MoveRecord applyMove(Game& g, Cell from, Cell to) {
    GameState& s = g.state;
    s.file.gameChanged = true;
    const Cell over = midpoint(from, to);
    const int16_t m = g.board.at(from);
    const int16_t j = g.board.at(over);
    const int16_t l = g.board.at(to);
    // A landing cell that held a tile is already listed; adding it again would corrupt the links.
    if (l == kEmpty) {
        ++s.position.tileCount;
        addTile(g.tiles, to);
    }
    const MoveRecord rec{static_cast<int16_t>(from.col), static_cast<int16_t>(over.col),
                         static_cast<int16_t>(to.col),   static_cast<int16_t>(from.row),
                         static_cast<int16_t>(over.row), static_cast<int16_t>(to.row),
                         m,                              j,
                         l};
    recordMove(g.history, rec);
    setJumpCells(g.board, from, over, to);
    removeTile(g.tiles, from);
    // The cell now holds what the jumped tile keeps, so this test must follow setJumpCells.
    if (g.board.at(over) != kEmpty) {
        --s.position.tileCount;
    } else {
        s.position.tileCount -= 2;
        removeTile(g.tiles, over);
    }
    ++s.progress.moveCount;
    resetPossibleCount(g);
    return rec;
}

void resetPossibleCount(Game& g) {
    g.state.position.possibleCount = 0;
    g.state.position.possibleReady = false;
    // From the sentinel the next step starts at the tail again. A walk left half done could stand
    // on a cell the move has unlinked.
    g.scanCell = kSentinel;
}

bool countPossibleStep(Game& g) {
    if (g.state.position.possibleReady) return true;
    g.scanCell = g.tiles.prev(g.scanCell);
    if (canMove(g, g.scanCell)) ++g.state.position.possibleCount;
    // The head is the last tile of the walk. On an empty list the sentinel is its own previous
    // cell and also the head, so the first step ends the count.
    if (g.scanCell == g.tiles.head) {
        g.state.position.possibleReady = true;
        return true;
    }
    return false;
}

int countAllMovable(const Game& g) {
    int n = 0;
    for (int r = 1; r <= lastRow(g.state.position.hexGrid); ++r)
        for (int c = rangeFirst(g.board, r); c <= rangeLast(g.board, r); ++c)
            if (canMove(g, {c, r})) ++n;
    return n;
}

std::optional<Jump> firstLegalJump(const Game& g) {
    for (int r = 1; r <= lastRow(g.state.position.hexGrid); ++r)
        for (int c = rangeFirst(g.board, r); c <= rangeLast(g.board, r); ++c)
            for (int d = 0; d < directionCount(g.state.position.hexGrid); ++d)
                if (isLegalJump(g, {c, r}, d))
                    return Jump{{c, r}, {c + 2 * kDirections[d].dc, r + 2 * kDirections[d].dr}};
    return std::nullopt;
}

int primaryTotal(const Board& b, int hexGrid) {
    int total = 0;
    for (int r = 1; r <= lastRow(hexGrid); ++r)
        for (int c = rangeFirst(b, r); c <= rangeLast(b, r); ++c)
            if (isTile(b.at(c, r))) total += kWeight[b.at(c, r)];
    return total;
}

int countTiles(const Board& b, int hexGrid) {
    int n = 0;
    for (int r = 1; r <= lastRow(hexGrid); ++r)
        for (int c = rangeFirst(b, r); c <= rangeLast(b, r); ++c)
            if (isTile(b.at(c, r))) ++n;
    return n;
}

bool isLegalMove(const Game& g, const Jump& j) { return isLegalMove(g, j.from, j.to); }

bool lineSolves(const Game& g, const std::vector<Jump>& line) {
    // Played on a copy, so g keeps its position and history. Each jump is judged on the board the
    // earlier ones left, and an empty line succeeds only if g already counts one tile.
    Game play = g;
    for (const Jump& j : line) {
        if (!isLegalMove(play, j)) return false;
        applyMove(play, j.from, j.to);
    }
    return play.state.position.tileCount == 1;
}

}  // namespace vorendal
