// The beam's score, worked out afresh on a whole board and from the kept
// position a candidate is made from by what its move changes, side by side.
//
// What looks best: no tile left with no tile beside it, or beside none it
// could jump or be jumped by; tiles off the cells no line passes through
// (they can only ever leave by jumping away) and off the rim; no mixture on
// such a cell far from a tile of its colour (see partnersFar); every tile
// part of some legal move; the tiles in one group, close to their middle.
// The tile count itself is left out: at one move count, fewer tiles means
// more tiles landed on, so more mixtures, which are the hard ones to clear;
// the rim weight does its work, clearing the edges first. The weights were
// tuned on the built-in boards (scripts/bench-solver.sh).
#include "solver/beam_score.h"

#include <algorithm>
#include <cstdlib>

#include "solver/cuts.h"

namespace vorendal::solver {

namespace {

constexpr int kTroubleAlone = 500, kTroubleLone = 300, kTroubleTip = 300, kTroubleRim = 80;
constexpr int kScoreGroup = 600, kScoreSpread = 15, kScoreStuck = 150, kScorePartner = 100;
constexpr int kPartnerFarthest = 8;  // steps counted at most (see partnersFar)

// partners[limit 6 or 7][code]: the codes of the tiles a tile of that code
// could jump or be jumped by, as a mask.
struct PartnerTable {
    uint8_t mask[2][9] = {};
    PartnerTable() {
        for (int lim = 0; lim < 2; ++lim)
            for (int a = 1; a <= 7; ++a)
                for (int b = 1; b <= 7; ++b)
                    if (canMeet(a, b, 6 + lim)) mask[lim][a] |= static_cast<uint8_t>(1 << b);
    }
};

const PartnerTable& partners() {
    static const PartnerTable table;
    return table;
}

// The beam's score for one cell: what makes its tile hard to take away.
int tileTrouble(const Search& s, const int8_t* b, int i, int limit) {
    const int a = b[i];
    if (!isTile(a)) return 0;
    // Bit c set: a neighbour of code c (0 and 8 masked off below).
    unsigned around = 0;
    for (int d = 0; d < s.pos.directions; ++d) around |= 1u << b[i + s.pos.offsets[d]];
    around &= 0xfe;
    const bool partner = (around & partners().mask[limit >= 7 ? 1 : 0][a]) != 0;
    const int neighbours = around != 0;
    const int lines = s.pos.lines[i];
    int t = neighbours == 0 ? kTroubleAlone : partner ? 0 : kTroubleLone;
    if (lines == 0) t += kTroubleTip;
    return t + (s.pos.directions / 2 - lines) * kTroubleRim;
}

// Mixtures on cells no line passes through, and how far each is from a
// tile of its own colour, less one. With no grey, such a tile can never be
// jumped, it can only jump a tile of its own colour, and only a tile of
// its own colour can land on it: without one coming near it stays for
// good. (With grey the ways out are more and this counts nothing.)
int partnersFar(const Search& s, const int8_t* b, const int16_t* at, int n, int limit) {
    if (limit >= 7) return 0;
    int far = 0;
    for (int t = 0; t < n; ++t) {
        const int i = at[t], x = b[i];
        if (s.pos.lines[i] != 0 || kWeight[x] != 2) continue;
        int nearest = kPartnerFarthest;
        for (int u = 0; u < n; ++u)
            if (u != t && b[at[u]] == x) nearest = std::min(nearest, cellSteps(s.pos, i, at[u]));
        far += nearest - 1;
    }
    return far;
}

// The tiles of a board of the beam, gathered once for the cuts and the
// score of the second round: the beam's boards keep no counts of their own.
struct BoardTiles {
    int16_t at[kCells];  // the tiles' cells, in board order
    int n = 0;
    int sumC = 0, sumR = 0;
    uint8_t present[4] = {};  // colours of each class, as a mask of codes
    int classFrozen[4] = {};
    int frozen = 0;
};

void gatherTiles(const Search& s, const int8_t* b, BoardTiles& t) {
    for (int16_t i : s.pos.cells) {
        if (!isTile(b[i])) continue;
        t.at[t.n++] = i;
        t.sumC += i % kBoardCols;
        t.sumR += i / kBoardCols;
        t.present[s.pos.cellClass[i]] |= static_cast<uint8_t>(1 << b[i]);
        if (s.pos.frozen[i]) {
            ++t.frozen;
            ++t.classFrozen[s.pos.cellClass[i]];
        }
    }
}

// Cuts 1, 2 and 5 on a board of the beam, from the colours of each class
// (a mask of codes) and its frozen tiles.
bool boardHopeless(const Search& s, const uint8_t present[4], const int classFrozen[4], int frozen) {
    return frozen >= 2 || strandedClasses(s.pos, present, classFrozen) >= 2 ||
           colourGroupsApart(present[0] | present[1] | present[2] | present[3], s.pos.work.state.position.colourLimit);
}

// How far the tiles lie from their middle, in all, times the tile count:
// from the tiles of each column and row.
int spreadOf(const uint8_t* colTiles, const uint8_t* rowTiles, int n, int sumC, int sumR) {
    int spread = 0;
    for (int c = 0; c < kBoardCols; ++c) spread += colTiles[c] * std::abs(c * n - sumC);
    for (int r = 0; r < kBoardRows; ++r) spread += rowTiles[r] * std::abs(r * n - sumR);
    return spread;
}

// The groups of tiles side by side on a board, by a flood over them.
int countGroups(const Search& s, const int8_t* b, uint8_t* label) {
    for (int16_t i : s.pos.cells) label[i] = 0;
    int16_t stack[kCells];
    int groups = 0;
    for (int16_t start : s.pos.cells) {
        if (!isTile(b[start]) || label[start]) continue;
        label[start] = static_cast<uint8_t>(++groups);
        int top = 0;
        stack[top++] = start;
        while (top > 0) {
            const int from = stack[--top];
            for (int d = 0; d < s.pos.directions; ++d) {
                const int next = from + s.pos.offsets[d];
                if (!isTile(b[next]) || label[next]) continue;
                label[next] = static_cast<uint8_t>(groups);
                stack[top++] = static_cast<int16_t>(next);
            }
        }
    }
    return groups;
}

// The node of kept position `parent`'s move m.
BeamNode nodeOf(const Search& s, int32_t parent, const Move& m) {
    int d = 0;
    while (d < s.pos.directions - 1 && m.from + s.pos.offsets[d] != m.over) ++d;
    return {static_cast<uint32_t>(parent), static_cast<uint32_t>(m.from), static_cast<uint32_t>(d)};
}

// The groups that the tiles around the cells a move empties (from, and
// over when its tile is gone) fall into on board b, the board after the
// move. Mostly they hang together among themselves, and then the group
// they were part of stays one (every way through an emptied cell goes
// round it); else floods from them tell how many groups they make.
int groupsAround(const Search& s, const int8_t* b, int from, int over, bool overGone) {
    static thread_local uint32_t stamp[kCells] = {};
    static thread_local uint32_t round = 0;
    if (round > UINT32_MAX - 8) {
        std::fill(std::begin(stamp), std::end(stamp), 0u);
        round = 0;
    }
    // round: around the move, not yet reached; round + 1: reached among
    // those; round + 2 and + 3: by the floods.
    round += 4;
    const uint32_t near = round, seen = round + 1, flooded = round + 2, other = round + 3;
    int16_t ring[16];
    int n = 0;
    auto note = [&](int i) {
        if (!isTile(b[i]) || stamp[i] == near) return;
        stamp[i] = near;
        ring[n++] = static_cast<int16_t>(i);
    };
    for (int d = 0; d < s.pos.directions; ++d) note(from + s.pos.offsets[d]);
    if (overGone)
        for (int d = 0; d < s.pos.directions; ++d) note(over + s.pos.offsets[d]);
    if (n <= 1) return 1;
    // The tiles around the move by how they hang together among themselves:
    // one of each such part in `seeds`.
    int16_t seeds[16], stack[kCells], stack2[kCells];
    int parts = 0;
    for (int k = 0; k < n; ++k) {
        if (stamp[ring[k]] != near) continue;
        seeds[parts++] = ring[k];
        int top = 0;
        stamp[ring[k]] = seen;
        stack[top++] = ring[k];
        while (top > 0) {
            const int u = stack[--top];
            for (int d = 0; d < s.pos.directions; ++d) {
                const int w = u + s.pos.offsets[d];
                if (stamp[w] != near) continue;
                stamp[w] = seen;
                stack[top++] = static_cast<int16_t>(w);
            }
        }
    }
    if (parts == 1) return 1;
    if (parts == 2) {
        // Two floods side by side, one step each in turn: they meet, or the
        // smaller runs out first, having cost no more than twice its size.
        int16_t* side[2] = {stack, stack2};
        int top[2] = {1, 1};
        const uint32_t mark[2] = {flooded, other};
        side[0][0] = seeds[0];
        side[1][0] = seeds[1];
        stamp[seeds[0]] = flooded;
        stamp[seeds[1]] = other;
        for (;;) {
            for (int k = 0; k < 2; ++k) {
                if (top[k] == 0) return 2;
                const int u = side[k][--top[k]];
                for (int d = 0; d < s.pos.directions; ++d) {
                    const int w = u + s.pos.offsets[d];
                    if (!isTile(b[w]) || stamp[w] == mark[k]) continue;
                    if (stamp[w] == mark[1 - k]) return 1;
                    stamp[w] = mark[k];
                    side[k][top[k]++] = static_cast<int16_t>(w);
                }
            }
        }
    }
    // More parts: a flood from each not yet reached, but the last.
    int groups = 0;
    for (int k = 0; k < parts; ++k) {
        if (stamp[seeds[k]] == flooded) continue;
        ++groups;
        bool last = true;
        for (int j = k + 1; j < parts; ++j) last &= stamp[seeds[j]] == flooded;
        if (last) break;
        int top = 0;
        stamp[seeds[k]] = flooded;
        stack[top++] = seeds[k];
        while (top > 0) {
            const int u = stack[--top];
            for (int d = 0; d < s.pos.directions; ++d) {
                const int w = u + s.pos.offsets[d];
                if (!isTile(b[w]) || stamp[w] == flooded) continue;
                stamp[w] = flooded;
                stack[top++] = static_cast<int16_t>(w);
            }
        }
    }
    return groups;
}

// The tiles of board `after` that take part in no legal jump, from those
// of `before`, the kept position it was made from by a move on `changed`:
// only a jump through one of those three cells can have come or gone.
int stuckAfter(const Search& s, const int8_t* before, const int8_t* after, const BeamFacts& f,
               const int (&changed)[3]) {
    const int limit = s.pos.work.state.position.colourLimit;
    static thread_local uint32_t stamp[kCells] = {};
    static thread_local int8_t delta[kCells];
    static thread_local uint32_t round = 0;
    if (++round == 0) {
        std::fill(std::begin(stamp), std::end(stamp), 0u);
        round = 1;
    }
    int16_t touched[3 + 3 * 8 * 3 * 2];
    int n = 0;
    auto touch = [&](int i) {
        if (stamp[i] == round) return;
        stamp[i] = round;
        delta[i] = 0;
        touched[n++] = static_cast<int16_t>(i);
    };
    for (int x : changed) touch(x);
    for (int j = 0; j < 3; ++j) {
        for (int d = 0; d < s.pos.directions; ++d) {
            const int o = s.pos.offsets[d];
            for (int p = 0; p < 3; ++p) {
                const int a = changed[j] - p * o, m = a + o, l = m + o;
                if (a < 0 || a >= kCells) continue;
                // Each jump once, under the first of the three cells it has.
                bool earlier = false;
                for (int k = 0; k < j; ++k) earlier |= changed[k] == a || changed[k] == m || changed[k] == l;
                if (earlier) continue;
                const int was = isTile(before[a]) && jumpAllowed(before, a, m, l, limit);
                const int now = isTile(after[a]) && jumpAllowed(after, a, m, l, limit);
                if (was == now) continue;
                touch(a);
                touch(m);
                delta[a] = static_cast<int8_t>(delta[a] + now - was);
                delta[m] = static_cast<int8_t>(delta[m] + now - was);
            }
        }
    }
    int stuck = f.stuck;
    for (int k = 0; k < n; ++k) {
        const int i = touched[k];
        stuck += (isTile(after[i]) && f.moves[i] + delta[i] == 0) - (isTile(before[i]) && f.moves[i] == 0);
    }
    return stuck;
}

}  // namespace

int scoreOf(int trouble, int stuck, int far, int spread, int tiles, int groups) {
    return kScoreStuck * stuck + trouble + kScorePartner * far + kScoreSpread * (spread / std::max(tiles, 1)) +
           kScoreGroup * std::max(groups - 1, 0);
}

void boardFacts(const Search& s, const int8_t* b, BeamFacts& f) {
    const int limit = s.pos.work.state.position.colourLimit;
    f = {};
    BoardTiles t;
    gatherTiles(s, b, t);
    for (int k = 0; k < t.n; ++k) {
        const int i = t.at[k];
        ++f.colTiles[i % kBoardCols];
        ++f.rowTiles[i / kBoardCols];
        ++f.classCodes[s.pos.cellClass[i]][b[i]];
        if (s.pos.lines[i] == 0 && kWeight[b[i]] == 2) f.tipMixtures |= static_cast<uint8_t>(1 << b[i]);
        for (int d = 0; d < s.pos.directions; ++d) {
            const int over = i + s.pos.offsets[d];
            if (!jumpAllowed(b, i, over, over + s.pos.offsets[d], limit)) continue;
            ++f.moves[i];
            ++f.moves[over];
        }
    }
    for (int k = 0; k < t.n; ++k) f.stuck += f.moves[t.at[k]] == 0;
    f.sumC = static_cast<int16_t>(t.sumC);
    f.sumR = static_cast<int16_t>(t.sumR);
    f.groups = static_cast<int16_t>(countGroups(s, b, f.group));
    f.far = static_cast<int16_t>(partnersFar(s, b, t.at, t.n, limit));
    f.frozen = static_cast<uint8_t>(t.frozen);
    for (int c = 0; c < 4; ++c) f.classFrozen[c] = static_cast<uint8_t>(t.classFrozen[c]);
}

int32_t cellTrouble(const Search& s, const int8_t* board, int16_t* trouble) {
    const int limit = s.pos.work.state.position.colourLimit;
    int32_t all = 0;
    for (int16_t i : s.pos.cells) {
        trouble[i] = static_cast<int16_t>(tileTrouble(s, board, i, limit));
        all += trouble[i];
    }
    return all;
}

bool makeCandidate(const Search& s, const Kept& parent, const int16_t* trouble, int32_t parentTrouble,
                   const Move& m, Candidate& out) {
    int8_t* board = parent.board;
    const int limit = s.pos.work.state.position.colourLimit;
    const int mc = board[m.from], jc = board[m.over], lc = board[m.to];
    const int rc = ResidueTable[jc][mc], tc = MixTable[lc][mc];
    if (parent.tiles - 1 - (rc == 0) + (lc == kEmpty) == 1) return true;
    const ZobristKeys& z = zobrist();
    uint64_t h = parent.hash ^ z.key[m.from][mc] ^ z.key[m.over][jc] ^ z.key[m.to][tc];
    uint64_t c = parent.check ^ z.check[m.from][mc] ^ z.check[m.over][jc] ^ z.check[m.to][tc];
    if (rc) {
        h ^= z.key[m.over][rc];
        c ^= z.check[m.over][rc];
    }
    if (lc) {
        h ^= z.key[m.to][lc];
        c ^= z.check[m.to][lc];
    }
    // The cells whose trouble the move can change: its three and their
    // neighbours, each once.
    int16_t near[3 * 9];
    int count = 0;
    static thread_local uint32_t stamp[kCells] = {};
    static thread_local uint32_t round = 0;
    if (++round == 0) {
        std::fill(std::begin(stamp), std::end(stamp), 0u);
        round = 1;
    }
    auto note = [&](int i) {
        if (!s.pos.isCell[i] || stamp[i] == round) return;
        stamp[i] = round;
        near[count++] = static_cast<int16_t>(i);
    };
    for (int centre : {m.from, m.over, m.to}) {
        note(centre);
        for (int d = 0; d < s.pos.directions; ++d) note(centre + s.pos.offsets[d]);
    }
    int before = 0, after = 0;
    for (int k = 0; k < count; ++k) before += trouble[near[k]];
    board[m.from] = kEmpty;
    board[m.over] = static_cast<int8_t>(rc);
    board[m.to] = static_cast<int8_t>(tc);
    for (int k = 0; k < count; ++k) after += tileTrouble(s, board, near[k], limit);
    board[m.from] = static_cast<int8_t>(mc);
    board[m.over] = static_cast<int8_t>(jc);
    board[m.to] = static_cast<int8_t>(lc);
    const int32_t all = parentTrouble + after - before;
    out = {h, c, nodeOf(s, parent.index, m), all};
    return false;
}

bool rankFacts(const Search& s, const int8_t* before, const BeamFacts& f, int tiles, const Candidate& c,
               ScoreFacts& out) {
    const int limit = s.pos.work.state.position.colourLimit;
    int8_t board[kCells];
    std::copy_n(before, kCells, board);
    const Cells jump = cellsOf(s, c.node);
    playOn(board, jump.from, jump.over, jump.to);
    const int over = jump.over;
    const int changed[3] = {jump.from, over, jump.to};
    int n = tiles, sumC = f.sumC, sumR = f.sumR, frozen = f.frozen;
    uint8_t colTiles[kBoardCols], rowTiles[kBoardRows], classCodes[4][8];
    std::copy_n(f.colTiles, kBoardCols, colTiles);
    std::copy_n(f.rowTiles, kBoardRows, rowTiles);
    std::copy_n(&f.classCodes[0][0], 32, &classCodes[0][0]);
    int classFrozen[4];
    std::copy_n(f.classFrozen, 4, classFrozen);
    uint8_t mixed = 0;  // mixtures that came or went
    bool tipMixture = false;  // on a cell no line passes through
    for (int i : changed) {
        const int was = before[i], now = board[i], cls = s.pos.cellClass[i];
        for (int code : {was, now})
            if (isTile(code) && kWeight[code] == 2) {
                mixed |= static_cast<uint8_t>(1 << code);
                tipMixture |= s.pos.lines[i] == 0;
            }
        if (isTile(was)) --classCodes[cls][was];
        if (isTile(now)) ++classCodes[cls][now];
        const int more = isTile(now) - isTile(was);
        if (more == 0) continue;
        n += more;
        sumC += more * (i % kBoardCols);
        sumR += more * (i / kBoardCols);
        colTiles[i % kBoardCols] = static_cast<uint8_t>(colTiles[i % kBoardCols] + more);
        rowTiles[i / kBoardCols] = static_cast<uint8_t>(rowTiles[i / kBoardCols] + more);
        if (s.pos.frozen[i]) {
            frozen += more;
            classFrozen[cls] += more;
        }
    }
    uint8_t present[4] = {};
    for (int cls = 0; cls < 4; ++cls)
        for (int code = 1; code <= 7; ++code)
            if (classCodes[cls][code]) present[cls] |= static_cast<uint8_t>(1 << code);
    out.tiles = n;
    if ((out.hopeless = boardHopeless(s, present, classFrozen, frozen))) return false;
    // The groups of the move's own group left after it, and a tile landed
    // on an empty cell joins it to the groups beside that cell.
    int groups = f.groups - 1 + groupsAround(s, board, jump.from, over, board[over] == kEmpty);
    if (before[jump.to] == kEmpty) {
        const int own = f.group[jump.from];
        uint8_t joined[8];
        int k = 0;
        for (int d = 0; d < s.pos.directions; ++d) {
            const int g = f.group[jump.to + s.pos.offsets[d]];
            if (g == 0 || g == own || std::find(joined, joined + k, g) != joined + k) continue;
            joined[k++] = static_cast<uint8_t>(g);
        }
        groups -= k;
    }
    int far = f.far;
    if (limit < 7 && (tipMixture || (mixed & f.tipMixtures))) {
        BoardTiles t;
        gatherTiles(s, board, t);
        far = partnersFar(s, board, t.at, t.n, limit);
    }
    out.groups = groups;
    out.stuck = stuckAfter(s, before, board, f, changed);
    out.far = far;
    out.spread = spreadOf(colTiles, rowTiles, n, sumC, sumR);
    return true;
}

ScoreFacts factsAfterMove(const Search& s, const int8_t* board, uint64_t hash, uint64_t check, const Move& m) {
    int8_t before[kCells];
    std::copy_n(board, kCells, before);
    int tiles = 0;
    for (int16_t i : s.pos.cells) tiles += isTile(before[i]);
    ScoreFacts out;
    int16_t trouble[kCells];
    const int32_t all = cellTrouble(s, before, trouble);
    Candidate c;
    if (makeCandidate(s, {before, hash, check, 0, tiles}, trouble, all, m, c)) {
        out.tiles = 1;
        return out;
    }
    BeamFacts f;
    boardFacts(s, before, f);
    rankFacts(s, before, f, tiles, c, out);
    out.hash = c.hash;
    out.check = c.check;
    out.trouble = c.score;
    return out;
}

ScoreFacts factsOfBoard(const Search& s, const int8_t* board) {
    ScoreFacts out;
    const ZobristKeys& z = zobrist();
    for (int16_t i : s.pos.cells) {
        if (!isTile(board[i])) continue;
        out.hash ^= z.key[i][board[i]];
        out.check ^= z.check[i][board[i]];
    }
    int16_t trouble[kCells];
    out.trouble = cellTrouble(s, board, trouble);
    BoardTiles t;
    gatherTiles(s, board, t);
    out.tiles = t.n;
    if ((out.hopeless = boardHopeless(s, t.present, t.classFrozen, t.frozen))) return out;
    BeamFacts f;
    boardFacts(s, board, f);
    out.groups = f.groups;
    out.stuck = f.stuck;
    out.far = f.far;
    out.spread = spreadOf(f.colTiles, f.rowTiles, t.n, t.sumC, t.sumR);
    return out;
}

}  // namespace vorendal::solver
