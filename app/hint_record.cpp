/*
 * Remembers positions under a hash of cells, grid and colour limit, each either solvable with its
 * next move or proved lost. Lookups compare the whole position, so two positions sharing a hash
 * are not confused. A way down is not kept as a list: it is rebuilt by looking up a board, playing
 * its recorded move and looking up the result. The game's history is unwound board by board to
 * find the nearest one known solvable.
 */
#include "app/hint_record.h"

namespace vorendal {

Game gameOn(const Board& board, int hexGrid, int colourLimit) {
    Game g;
    g.board = board;
    g.state.position.hexGrid = hexGrid;
    g.state.position.colourLimit = colourLimit;
    rebuildTileList(g);
    return g;
}

namespace {

constexpr int kMostLineMoves = 1000;

// The cells of a position, without the header a saved game writes into
// its board.
Board cellsOf(Board b) {
    // Done both when storing and when looking up, so a board with its header filled matches the
    // same cells without one.
    for (auto& row : b.cells) row[kHeaderCol] = 0;
    return b;
}

KnownPosition* find(HintRecord& r, const Board& cells, int hexGrid, int colourLimit) {
    const Board b = cellsOf(cells);
    auto [first, last] = r.positions.equal_range(positionKey(b, hexGrid, colourLimit));
    for (auto it = first; it != last; ++it) {
        KnownPosition& k = it->second;
        if (k.board == b && k.hexGrid == hexGrid && k.colourLimit == colourLimit) return &k;
    }
    return nullptr;
}

// One position more, unless known already or the record is full.
void addKnown(HintRecord& r, KnownPosition k) {
    // The first entry for a position stays: a later line through it does not replace its next move
    // or its verdict.
    if (find(r, k.board, k.hexGrid, k.colourLimit) || r.positions.size() >= kMostKnownPositions) return;
    k.board = cellsOf(k.board);
    r.positions.emplace(positionKey(k.board, k.hexGrid, k.colourLimit), k);
}

}  // namespace

uint64_t positionKey(const Board& cells, int hexGrid, int colourLimit) {
    const Board b = cellsOf(cells);
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    const auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // The cast to uint16_t keeps a negative cell from being sign-extended: -1 is mixed in as
    // 65535.
    for (const auto& row : b.cells)
        for (int16_t c : row) mix(static_cast<uint16_t>(c));
    mix(static_cast<uint64_t>(hexGrid));
    mix(static_cast<uint64_t>(colourLimit));
    return h;
}

void forgetAll(HintRecord& r) { r.positions.clear(); }

void learnLine(HintRecord& r, const Board& start, int hexGrid, int colourLimit, const std::vector<Jump>& line) {
    Game g = gameOn(start, hexGrid, colourLimit);
    for (const Jump& j : line) {
        addKnown(r, {g.board, hexGrid, colourLimit, true, j});
        applyMove(g, j.from, j.to);
    }
    addKnown(r, {g.board, hexGrid, colourLimit, true, std::nullopt});
}

void learnLost(HintRecord& r, const Board& b, int hexGrid, int colourLimit) {
    addKnown(r, {b, hexGrid, colourLimit, false, std::nullopt});
}

// Null when unknown. The pointer leads into the record and holds until forgetAll; later additions
// do not move the entries.
const KnownPosition* knownPosition(const HintRecord& r, const Board& b, int hexGrid, int colourLimit) {
    return find(const_cast<HintRecord&>(r), b, hexGrid, colourLimit);
}

bool knownSolvable(const HintRecord& r, const Board& b, int hexGrid, int colourLimit) {
    const KnownPosition* k = knownPosition(r, b, hexGrid, colourLimit);
    return k && k->solvable;
}

// False for an unknown position too, so false does not mean solvable.
bool knownLost(const HintRecord& r, const Board& b, int hexGrid, int colourLimit) {
    const KnownPosition* k = knownPosition(r, b, hexGrid, colourLimit);
    return k && !k->solvable;
}

std::vector<Jump> knownLine(const HintRecord& r, const Board& b, int hexGrid, int colourLimit) {
    std::vector<Jump> line;
    Game g = gameOn(b, hexGrid, colourLimit);
    // Every move takes a primary away for good: a line never comes back.
    for (int moves = 0; moves < kMostLineMoves; ++moves) {
        const KnownPosition* k = knownPosition(r, g.board, hexGrid, colourLimit);
        if (!k || !k->solvable || !k->next) break;
        line.push_back(*k->next);
        applyMove(g, k->next->from, k->next->to);
    }
    return line;
}

std::vector<Board> earlierBoards(const Game& g) {
    std::vector<Board> boards;
    Board b = g.board;
    // Slot 0 of moves is not read. With historyCount 3, records 3, 2 and 1 are taken back in turn,
    // giving the boards after two, one and no moves.
    for (int k = g.history.historyCount; k >= 1 && k < static_cast<int>(g.history.moves.size()); --k) {
        const MoveRecord& m = g.history.moves[static_cast<size_t>(k)];
        b.at(m.from()) = m.fromCode;
        b.at(m.over()) = m.overCode;
        b.at(m.to()) = m.toCode;
        boards.push_back(b);
    }
    return boards;
}

int movesBackToSolvable(const HintRecord& r, const Game& g) {
    const std::vector<Board> earlier = earlierBoards(g);
    // Nearest first: with earlier[0] unknown and earlier[1] solvable the result is 2. The current
    // board itself is not tested.
    for (size_t k = 0; k < earlier.size(); ++k)
        if (knownSolvable(r, earlier[k], g.state.position.hexGrid, g.state.position.colourLimit))
            return static_cast<int>(k) + 1;
    return 0;
}

}  // namespace vorendal
