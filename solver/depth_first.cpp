#include "solver/depth_first.h"

#include <algorithm>
#include <cstdlib>

#include "solver/cuts.h"
#include "solver/search.h"

namespace vorendal::solver {

namespace {

uint64_t nextNoise(Search& s) {
    s.dfs.noise ^= s.dfs.noise << 13;
    s.dfs.noise ^= s.dfs.noise >> 7;
    s.dfs.noise ^= s.dfs.noise << 17;
    return s.dfs.noise >> 32;
}

// Tiles next to none that they could jump or be jumped by.
bool alone(const Search& s, int i, int limit) {
    const int a = codeAt(s.pos, i);
    for (int d = 0; d < s.pos.directions; ++d) {
        const int b = codeAt(s.pos, i + s.pos.offsets[d]);
        if (isTile(b) && canMeet(a, b, limit)) return false;
    }
    return true;
}

// Tiles near the three cells of the move just made that are left alone.
int loneTilesAround(const Search& s, const Move& m) {
    int lone = 0;
    const int limit = s.pos.work.state.position.colourLimit;
    auto check = [&](int i) {
        if (isTile(codeAt(s.pos, i)) && alone(s, i, limit)) ++lone;
    };
    check(m.to);
    for (int d = 0; d < s.pos.directions; ++d) {
        const int o = s.pos.offsets[d];
        for (int centre : {m.from, m.over}) {
            const int i = centre + o;
            if (i != m.to && i != m.from && i != m.over) check(i);
        }
    }
    check(m.over);
    return lone;
}

// Appends the legal jumps of the position to s.dfs.moves, best first.
void generateMoves(Search& s) {
    const size_t first = s.dfs.moves.size();
    const int16_t* code = &s.pos.work.board.cells[0][0];
    const int limit = s.pos.work.state.position.colourLimit;
    // Trying a move shuffles the list of tiles: walk a copy.
    int16_t tiles[kCells];
    const size_t count = s.pos.tileCells.size();
    std::copy(s.pos.tileCells.begin(), s.pos.tileCells.end(), tiles);
    int sumC = 0, sumR = 0;
    for (size_t t = 0; t < count; ++t) {
        sumC += tiles[t] % kBoardCols;
        sumR += tiles[t] / kBoardCols;
    }
    const int n = static_cast<int>(std::max<size_t>(count, 1));
    auto spread = [&](int i) {  // distance from the middle of the tiles, times n
        const int dc = (i % kBoardCols) * n - sumC, dr = (i / kBoardCols) * n - sumR;
        return (std::abs(dc) + std::abs(dr)) / n;
    };
    for (size_t t = 0; t < count; ++t) {
        const int16_t from = tiles[t];
        for (int d = 0; d < s.pos.directions; ++d) {
            const int over = from + s.pos.offsets[d], to = from + 2 * s.pos.offsets[d];
            if (!jumpAllowed(code, from, over, to, limit)) continue;
            Move m{from, static_cast<int16_t>(over), static_cast<int16_t>(to), 0};
            if (s.options.useOrder) {
                const int mc = codeAt(s.pos, from), jc = codeAt(s.pos, over), lc = codeAt(s.pos, to);
                const int fewer = (ResidueTable[jc][mc] == 0) + (lc != kEmpty);
                makeMove(s.pos, m);
                const int lone = loneTilesAround(s, m);
                const int touching = tileNeighbours(s.pos, to);
                unmakeMove(s.pos);
                const int company = tileNeighbours(s.pos, from);
                // No tile left beside none it could play with, fewer tiles,
                // landing among others, the mover from the rim, the tiles far
                // from the middle of the others taken away first, and no new
                // mixture (fewer tiles can take it away) where avoidable.
                int score = -64 * lone + 16 * fewer + 4 * touching - 4 * company +
                            8 * spread(over) * (ResidueTable[jc][mc] == 0) - 16 * (lc != kEmpty && lc != mc);
                // After a restart, shake the order: moves of nearly the same
                // score change places.
                if (s.dfs.restarts > 0) score += static_cast<int>(nextNoise(s) % 24);
                m.score = static_cast<int16_t>(score);
            } else {
                m.score = static_cast<int16_t>(-(from * 8 + d));  // board order
            }
            s.dfs.moves.push_back(m);
        }
    }
    std::stable_sort(s.dfs.moves.begin() + static_cast<std::ptrdiff_t>(first), s.dfs.moves.end(),
                     [](const Move& a, const Move& b) { return a.score > b.score; });
}

// Opens a frame for the position now on the board; false when it has
// failed at once (known, cut or no move).
bool enter(Search& s) {
    if (knownToFail(s.failed, s.pos.hash, s.pos.check)) return false;
    if (s.options.useCuts && findCut(s.pos, s.options.groupTiles) != Cut::None) {
        noteFailure(s.failed, s.pos.hash, s.pos.check);
        return false;
    }
    const uint32_t first = static_cast<uint32_t>(s.dfs.moves.size());
    generateMoves(s);
    const uint32_t end = static_cast<uint32_t>(s.dfs.moves.size());
    if (first == end) {
        noteFailure(s.failed, s.pos.hash, s.pos.check);
        return false;
    }
    s.dfs.stack.push_back({first, end, first, s.pos.hash, s.pos.check});
    return true;
}

// Back to the start with a bigger budget and a shaken order. The failed
// positions stay known: each was searched to its end.
void restart(Search& s) {
    while (!s.pos.path.empty()) unmakeMove(s.pos);
    s.dfs.stack.clear();
    s.dfs.moves.clear();
    ++s.dfs.restarts;
    s.dfs.restartBudget *= std::max(1.0, s.options.restartGrowth);
    s.dfs.restartAt = s.dfs.nodes + static_cast<int64_t>(std::min(s.dfs.restartBudget, 4e18));
    if (!enter(s)) finish(s, SearchResult::Unsolvable);
}

}  // namespace

bool startDepthFirst(Search& s, uint64_t shake) {
    s.dfs.noise = 0x9e37'79b9'7f4a'7c15ULL ^ (shake * 0xbf58'476d'1ce4'e5b9ULL);
    if (s.options.restartNodes > 0) {
        s.dfs.restartBudget = static_cast<double>(s.options.restartNodes);
        s.dfs.restartAt = s.options.restartNodes;
    }
    return enter(s);
}

void depthFirstStep(Search& s) {
    Frame& f = s.dfs.stack.back();
    if (f.next == f.end) {
        // Every move from here fails: so does this position.
        noteFailure(s.failed, f.hash, f.check);
        s.dfs.moves.resize(f.first);
        s.dfs.stack.pop_back();
        if (s.dfs.stack.empty()) return finish(s, SearchResult::Unsolvable);
        unmakeMove(s.pos);
        return;
    }
    const Move m = s.dfs.moves[f.next++];
    makeMove(s.pos, m);
    ++s.nodes;
    ++s.dfs.nodes;
    if (s.pos.tiles == 1) return finish(s, SearchResult::Solvable);
    if (!enter(s)) unmakeMove(s.pos);
    if (s.dfs.restartAt > 0 && s.dfs.nodes >= s.dfs.restartAt) restart(s);
}

}  // namespace vorendal::solver
