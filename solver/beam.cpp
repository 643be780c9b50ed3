// The beam. Every try starts from the starting position and plays one move
// count at a time: every legal move of every kept position is a candidate,
// a position reached twice counts once, and the `width` candidates that
// look best go on to the next move count. A try ends when one tile is left
// (a win, with the line of moves that got there) or when no candidate is
// left. It proves nothing when it ends without a win.
//
// What looks best: no tile left with no tile beside it, or beside none it
// could jump or be jumped by; tiles off the cells no line passes through
// (they can only ever leave by jumping away) and off the rim; no mixture on
// such a cell far from a tile of its colour (see partnersFar); every tile
// part of some legal move; the tiles in one group, close to their middle.
// The tile count itself is left out: at one move count, fewer tiles means
// more tiles landed on, so more mixtures, which are the hard ones to clear;
// the rim weight does its work, clearing the edges first. The beam widens as
// the tiles get few (see levelWidth): a position is cheap to play on then,
// and most tries are lost in the last twenty tiles or so. Ranking goes in
// two rounds: first by what the move changes near its three cells, then the
// best few of those by the whole board, where a position that cut 1, 2 or 5
// proves hopeless is dropped and noted as failed. The weights were tuned on
// the built-in boards (scripts/bench-solver.sh).
#include "solver/beam.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <numeric>
#include <optional>

#include "solver/beam_store.h"
#include "solver/cuts.h"
#include "solver/search.h"
#include "solver/workers.h"

namespace vorendal::solver {

namespace {

constexpr int kTroubleAlone = 500, kTroubleLone = 300, kTroubleTip = 300, kTroubleRim = 80;
constexpr int kScoreGroup = 600, kScoreSpread = 15, kScoreStuck = 150, kScorePartner = 100;
constexpr int kPartnerFarthest = 8;  // steps counted at most (see partnersFar)
constexpr int kWidenMost = 8;  // the end game's width, at most, in widths
constexpr int kFirstRound = 12;  // times the width scored whole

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

// The whole-board score of the second round: lower is better.
int scoreOf(int trouble, int stuck, int far, int spread, int tiles, int groups) {
    return kScoreStuck * stuck + trouble + kScorePartner * far + kScoreSpread * (spread / std::max(tiles, 1)) +
           kScoreGroup * std::max(groups - 1, 0);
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

// The facts of a kept position, from its whole board.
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

constexpr int kHopeless = INT32_MAX;

// A level's candidates are read and written whole several times over.
static_assert(sizeof(Candidate) == 24);
static_assert(sizeof(BeamNode) == 4 && kCells <= 256);

// Plays a jump on a board, from, over and to being where the board holds
// those cells; returns the change in the tile count.
int playOn(int8_t* board, int from, int over, int to) {
    const int mc = board[from], jc = board[over], lc = board[to];
    const int rc = ResidueTable[jc][mc];
    board[from] = kEmpty;
    board[over] = static_cast<int8_t>(rc);
    board[to] = static_cast<int8_t>(MixTable[lc][mc]);
    return -1 - (rc == 0) + (lc == kEmpty);
}

// The cells of a jump as a level or a candidate keeps it.
struct Cells {
    int from, over, to;
};
Cells cellsOf(const Search& s, const BeamNode& n) {
    const int from = static_cast<int>(n.from), d = s.pos.offsets[n.direction];
    return {from, from + d, from + 2 * d};
}

// The node of kept position `parent`'s move m.
BeamNode nodeOf(const Search& s, int32_t parent, const Move& m) {
    int d = 0;
    while (d < s.pos.directions - 1 && m.from + s.pos.offsets[d] != m.over) ++d;
    return {static_cast<uint32_t>(parent), static_cast<uint32_t>(m.from), static_cast<uint32_t>(d)};
}

// Kept position k's board as a whole board, every cell off the board
// reading as no cell.
void boardOf(const Search& s, size_t k, int8_t* board) {
    const Beam& b = s.beam;
    std::copy_n(b.root.data(), kCells, board);
    const int8_t* codes = &b.boards[k * b.cellCount];
    for (size_t j = 0; j < b.cellCount; ++j) board[s.pos.cells[j]] = codes[j];
}

uint64_t mix64(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

}  // namespace

namespace {

std::atomic<uint64_t> levelsMade{0};

uint64_t newLevel() { return ++levelsMade; }

}  // namespace

void saveBeamRoot(Search& s) {
    Beam& b = s.beam;
    b.root.assign(kCells, static_cast<int8_t>(kNoCell));
    for (int16_t i : s.pos.cells) b.root[i] = static_cast<int8_t>(codeAt(s.pos, i));
    b.cellCount = s.pos.cells.size();
    for (size_t j = 0; j < b.cellCount; ++j) b.place[s.pos.cells[j]] = static_cast<uint8_t>(j);
    b.rootHash = s.pos.hash;
    b.rootCheck = s.pos.check;
    b.rootTiles = s.pos.tiles;
}

void startBeamTry(Search& s) {
    Beam& b = s.beam;
    b.width = b.tries == 0 ? std::max(s.options.beamWidth, 1)
                           : std::min(b.width * std::max(s.options.beamGrowth, 2), std::max(s.options.beamMaxWidth, s.options.beamWidth));
    b.width = std::min(b.width, kMostKept / kWidenMost);  // a level's positions fit a BeamNode
    ++b.tries;
    b.levels.assign(1, {{0, 0, 0}});
    b.boards.resize(b.cellCount);
    for (size_t j = 0; j < b.cellCount; ++j) b.boards[j] = b.root[s.pos.cells[j]];
    // Room for the widest level of the try at once, not a little more on
    // each level as the end game widens.
    b.boards.reserve(static_cast<size_t>(b.width) * kWidenMost * b.cellCount);
    b.spareBoards.reserve(b.boards.capacity());
    b.hashes.assign(1, b.rootHash);
    b.checks.assign(1, b.rootCheck);
    b.tiles.assign(1, b.rootTiles);
    b.level = newLevel();
    b.candidates.clear();
    clearShards(s);  // the room of the last try stays
    b.parent = 0;
    b.nextMove = 0;
    b.parentMoves.clear();
    b.expanding = true;
    b.startNodes = s.nodes;
    s.inBeam = true;
}

namespace {

void endBeamTry(Search& s) {
    Beam& b = s.beam;
    s.inBeam = false;
    // The depth-first search gets its share (dfsShare) of what the try
    // took, and at least 4096 positions: the beam finds more ways on big
    // boards, the depth-first search is the one that proves.
    s.dfs.until = s.dfs.nodes + std::max<int64_t>(4096, (s.nodes - b.startNodes) / std::max(s.options.dfsShare, 1));
    b.levels.clear();
    b.boards.clear();
    b.candidates.clear();
}

// The width of the level under way: the try's width, times the starting
// tile count over the fewest tiles of a kept position, up to kWidenMost.
int levelWidth(const Beam& b) {
    int fewest = b.rootTiles;
    for (int t : b.tiles) fewest = std::min(fewest, t);
    const int64_t widened = int64_t{b.width} * b.rootTiles / std::max(fewest, 1);
    return static_cast<int>(std::clamp<int64_t>(widened, b.width, int64_t{b.width} * kWidenMost));
}

// The moves of one kept position, in board order.
void beamMoves(const Search& s, const int8_t* b, std::vector<Move>& out) {
    // Gathered here and stored once: threads side by side fill lists next
    // to each other.
    std::array<Move, kCells * 8> found;
    size_t n = 0;
    const int limit = s.pos.work.state.position.colourLimit;
    for (int16_t from : s.pos.cells) {
        const int mover = b[from];
        if (!isTile(mover)) continue;
        for (int d = 0; d < s.pos.directions; ++d) {
            const int over = from + s.pos.offsets[d], to = from + 2 * s.pos.offsets[d];
            if (!jumpAllowed(b, from, over, to, limit)) continue;
            found[n++] = {from, static_cast<int16_t>(over), static_cast<int16_t>(to), 0};
        }
    }
    out.assign(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<Jump> beamLine(const Search& s, int parent, const Move& last) {
    const Beam& b = s.beam;
    std::vector<Jump> line{{cellOf(last.from), cellOf(last.to)}};
    for (size_t level = b.levels.size() - 1; level > 0; --level) {
        const BeamNode& node = b.levels[level][parent];
        line.push_back({cellOf(cellsOf(s, node).from), cellOf(cellsOf(s, node).to)});
        parent = static_cast<int>(node.parent);
    }
    std::reverse(line.begin(), line.end());
    return line;
}

// A loop over [0, count), shared out between the threads when there are any.
void share(Search& s, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job) {
    shareOut(s.workers.get(), count, grain, job);
}

// A kept position as its candidates are made from it: its board (played
// on and put back), its keys and its tiles.
struct Kept {
    int8_t* board;
    uint64_t hash, check;
    int32_t index, tiles;
};

Kept keptAt(Beam& b, size_t k, int8_t* board) {
    return {board, b.hashes[k], b.checks[k], static_cast<int32_t>(k), b.tiles[k]};
}

// The trouble of every cell of a kept position, and of all its tiles.
int32_t cellTrouble(const Search& s, const int8_t* board, int16_t* trouble) {
    const int limit = s.pos.work.state.position.colourLimit;
    int32_t all = 0;
    for (int16_t i : s.pos.cells) {
        trouble[i] = static_cast<int16_t>(tileTrouble(s, board, i, limit));
        all += trouble[i];
    }
    return all;
}

// The candidate that move m makes of kept position `parent`, scored by
// what changes near the move. True
// when it leaves one tile: a win, and the candidate is not filled in.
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

// One candidate of the kept position b.parent, or the win.
void expandOne(Search& s) {
    Beam& b = s.beam;
    const Move m = b.parentMoves[b.nextMove++];
    ++s.nodes;
    Candidate c;
    if (makeCandidate(s, keptAt(b, b.parent, b.parentBoard.data()), b.trouble.data(), b.parentTrouble, m, c)) {
        const std::vector<Jump> line = beamLine(s, static_cast<int>(b.parent), m);
        return finish(s, SearchResult::Solvable, &line);
    }
    addCandidate(b, c);
}

// What the whole-board score reads of a candidate's position, worked out
// from the facts of the position it was made from (board `before`, `tiles`
// tiles) and what its move changes. False when cut 1, 2 or 5 proves it
// hopeless: the rest is then left out.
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

// The facts of kept position `parent`, worked out on the thread that asks
// and kept there for the next candidate: a level's candidates come by the
// position they were made from, so each position's facts are mostly worked
// out once.
struct ParentFacts {
    uint64_t level = 0;
    size_t parent = 0;
    int8_t board[kCells];
    BeamFacts facts;
};

const ParentFacts& parentFacts(const Search& s, size_t parent) {
    static thread_local ParentFacts known;
    const Beam& b = s.beam;
    if (known.level != b.level || known.parent != parent) {
        boardOf(s, parent, known.board);
        boardFacts(s, known.board, known.facts);
        known.level = b.level;
        known.parent = parent;
    }
    return known;
}

// A candidate's whole-board score; kHopeless when cut 1, 2 or 5 proves it
// so.
int rankScore(const Search& s, const Candidate& c) {
    const Beam& b = s.beam;
    const size_t parent = c.node.parent;
    ScoreFacts m;
    const ParentFacts& p = parentFacts(s, parent);
    if (!rankFacts(s, p.board, p.facts, b.tiles[parent], c, m)) return kHopeless;
    int score = scoreOf(c.score, m.stuck, m.far, m.spread, m.tiles, m.groups);
    // Past the widest try, each try shakes near-equal scores apart.
    if (b.width >= s.options.beamMaxWidth) score += static_cast<int>(mix64(c.hash + b.tries) % 64);
    return score;
}

// The next level: the width best candidates by the whole-board score,
// a tie going to the lower key, and then to the earlier candidate.
void nextLevel(Search& s) {
    Beam& b = s.beam;
    const size_t n = b.ranking.size();
    const Slices slices(n);
    std::vector<size_t> hopeful(slices.count);  // not proven hopeless
    b.keys.resize(n);
    share(s, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            size_t here = 0;
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) {
                const Candidate& c = b.candidates[b.ranking[i]];
                const bool out = c.score == kHopeless;
                b.keys[i] = out ? UINT64_MAX : uint64_t{static_cast<uint32_t>(c.score)} << 32 | c.hash >> 32;
                here += !out;
            }
            hopeful[k] = here;
        }
    });
    const size_t left = std::accumulate(hopeful.begin(), hopeful.end(), size_t{0});
    if (left == 0) return endBeamTry(s);
    const size_t keep = std::min(left, static_cast<size_t>(levelWidth(b)));
    chooseSmallest(s.workers.get(), b.keys, keep, b.chosen);
    RawVector<int8_t>& boards = b.spareBoards;
    boards.clear();  // nothing to keep if it grows
    boards.resize(keep * b.cellCount);
    std::vector<uint64_t> hashes(keep), checks(keep);
    std::vector<int32_t> tiles(keep);
    std::vector<BeamNode> nodes(keep);
    share(s, keep, 256, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            const Candidate& c = b.candidates[b.ranking[b.chosen[k]]];
            int8_t* board = &boards[k * b.cellCount];
            const size_t parent = c.node.parent;
            std::copy_n(&b.boards[parent * b.cellCount], b.cellCount, board);
            hashes[k] = c.hash;
            checks[k] = c.check;
            const Cells jump = cellsOf(s, c.node);
            tiles[k] = b.tiles[parent] + playOn(board, b.place[jump.from], b.place[jump.over], b.place[jump.to]);
            nodes[k] = c.node;
        }
    });
    std::swap(b.boards, boards);
    b.level = newLevel();
    b.hashes = std::move(hashes);
    b.checks = std::move(checks);
    b.tiles = std::move(tiles);
    b.levels.push_back(std::move(nodes));
    b.candidates.clear();
    clearShards(s);
    b.parent = 0;
    b.nextMove = 0;
    b.parentMoves.clear();
    b.expanding = true;
}

}  // namespace

void beamStep(Search& s) {
    Beam& b = s.beam;
    if (b.expanding) {
        if (b.nextMove < b.parentMoves.size()) return expandOne(s);
        if (b.nextMove > 0 || !b.parentMoves.empty()) {
            ++b.parent;
            b.nextMove = 0;
            b.parentMoves.clear();
        }
        if (b.parent < b.tiles.size()) {
            b.parentBoard.resize(kCells);
            int8_t* board = b.parentBoard.data();
            boardOf(s, b.parent, board);
            beamMoves(s, board, b.parentMoves);
            if (b.parentMoves.empty()) {
                ++b.parent;
            } else {
                b.trouble.resize(kCells);
                b.parentTrouble = cellTrouble(s, board, b.trouble.data());
            }
            return;
        }
        if (b.candidates.empty()) return endBeamTry(s);
        // First round done: the best few go on to be scored whole, a tie
        // going to the earlier candidate; they stay where they are, and
        // b.ranking lists them in order.
        const size_t few = std::min(b.candidates.size(), static_cast<size_t>(levelWidth(b)) * kFirstRound);
        b.keys.resize(b.candidates.size());
        share(s, b.keys.size(), 4096, [&](size_t first, size_t last) {
            for (size_t k = first; k < last; ++k)
                b.keys[k] = uint64_t{static_cast<uint32_t>(b.candidates[k].score)} << 32 | k;
        });
        chooseSmallest(s.workers.get(), b.keys, few, b.ranking);
        b.ranked = 0;
        b.expanding = false;
        return;
    }
    if (b.ranked < b.ranking.size()) {
        Candidate& c = b.candidates[b.ranking[b.ranked++]];
        c.score = rankScore(s, c);
        // A position the cuts prove hopeless is left out.
        if (c.score == kHopeless) noteFailure(s.failed, c.hash, c.check);
        ++s.nodes;
        return;
    }
    nextLevel(s);
}

namespace {

// Many units of the beam's work at once, shared out between the worker
// threads: whole kept positions played on, or candidates ranked.
// Units worth handing out at once: a ranking is a few times the work of
// a candidate made.
constexpr size_t kRankLeast = 64, kExpandLeast = 512;
// The most units of one window of kept positions played on: its lists of
// moves and candidates stay small.
constexpr int64_t kWindowUnits = 1 << 16;

int64_t rankInBulk(Search& s, int64_t units) {
    Beam& b = s.beam;
    const size_t count = std::min<size_t>({b.ranking.size() - b.ranked, static_cast<size_t>(units),
                                           static_cast<size_t>(s.options.nodeLimit - s.nodes)});
    if (count < kRankLeast) return 0;
    const size_t first = b.ranked;
    shareOut(*s.workers, count, 16, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            Candidate& c = b.candidates[b.ranking[first + k]];
            c.score = rankScore(s, c);
        }
    });
    // The table of failed positions is filled in the order of one thread.
    for (size_t k = first; k < first + count; ++k) {
        const Candidate& c = b.candidates[b.ranking[k]];
        if (c.score == kHopeless) noteFailure(s.failed, c.hash, c.check);
    }
    b.ranked += count;
    s.nodes += static_cast<int64_t>(count);
    return static_cast<int64_t>(count);
}

// Every position's moves, of positions [first, total), in b.bulkMoves
// from its start.
void listMoves(Search& s, size_t first, size_t total) {
    Beam& b = s.beam;
    std::vector<std::vector<Move>>& moves = b.bulkMoves;
    if (moves.size() < total - first) moves.resize(total - first);
    shareOut(*s.workers, total - first, 16, [&](size_t begin, size_t end) {
        int8_t board[kCells];
        for (size_t k = begin; k < end; ++k) {
            boardOf(s, first + k, board);
            beamMoves(s, board, moves[k]);
        }
    });
}

// The positions [first, last) that fit the units (each a unit of its own,
// then one unit a move) and the positions left to visit: returns last,
// with their moves in `made` and where each's candidates start in
// b.bulkAt.
size_t fitWindow(Search& s, size_t first, size_t total, int64_t units, int64_t& made) {
    Beam& b = s.beam;
    const std::vector<std::vector<Move>>& moves = b.bulkMoves;
    const int64_t nodesLeft = s.options.nodeLimit - s.nodes;
    size_t last = first;  // positions [first, last) fit
    int64_t used = 0;
    made = 0;
    std::vector<size_t>& at = b.bulkAt;  // where each position's candidates start
    at.clear();
    for (; last < total; ++last) {
        const int64_t k = static_cast<int64_t>(moves[last - first].size());
        if (used + 1 + k > units || made + std::max<int64_t>(k, 1) > nodesLeft) break;
        at.push_back(static_cast<size_t>(made));
        used += 1 + k;
        made += k;
    }
    return last;
}

// The candidates of positions [first, last) in b.bulkOut, the wins
// marked in b.bulkWins.
void makeWindowCandidates(Search& s, size_t first, size_t last, int64_t made) {
    Beam& b = s.beam;
    const std::vector<std::vector<Move>>& moves = b.bulkMoves;
    const std::vector<size_t>& at = b.bulkAt;
    RawVector<Candidate>& out = b.bulkOut;
    std::vector<uint8_t>& wins = b.bulkWins;
    out.resize(static_cast<size_t>(made));
    wins.assign(static_cast<size_t>(made), 0);
    shareOut(*s.workers, last - first, 2, [&](size_t begin, size_t end) {
        int16_t trouble[kCells];
        int8_t board[kCells];
        for (size_t k = begin; k < end; ++k) {
            const size_t parent = first + k;
            if (moves[k].empty()) continue;
            boardOf(s, parent, board);
            const Kept kept = keptAt(b, parent, board);
            const int32_t all = cellTrouble(s, kept.board, trouble);
            for (size_t m = 0; m < moves[k].size(); ++m)
                wins[at[k] + m] = makeCandidate(s, kept, trouble, all, moves[k][m], out[at[k] + m]);
        }
    });
}

// The first win of the window ends it all, as it would on one thread:
// the units it took, or nothing when there is no win.
std::optional<int64_t> firstWin(Search& s, size_t first) {
    Beam& b = s.beam;
    const std::vector<uint8_t>& wins = b.bulkWins;
    const std::vector<size_t>& at = b.bulkAt;
    const auto win = std::find(wins.begin(), wins.end(), 1);
    if (win == wins.end()) return std::nullopt;
    const size_t w = static_cast<size_t>(win - wins.begin());
    // The position it came from: the last to start at or before it
    // (one with no moves starts where the next does).
    const size_t k = static_cast<size_t>(std::upper_bound(at.begin(), at.end(), w) - at.begin()) - 1;
    s.nodes += static_cast<int64_t>(w + 1);
    const std::vector<Jump> line = beamLine(s, static_cast<int>(first + k), b.bulkMoves[k][w - at[k]]);
    finish(s, SearchResult::Solvable, &line);
    return static_cast<int64_t>(k + 1 + w + 1);
}

// Left as beamStep leaves it after the last of the window's positions.
void leaveAfter(Beam& b, size_t first, size_t end) {
    const std::vector<Move>& moves = b.bulkMoves[end - first];
    if (moves.empty()) {
        b.parent = end + 1;
        b.parentMoves.clear();
        b.nextMove = 0;
    } else {
        b.parent = end;
        b.parentMoves = moves;
        b.nextMove = b.parentMoves.size();
    }
}

// Kept positions from `first` on, at most `window` of them, played on:
// as many whole ones as fit in `units` and the node limit. `stopped` tells
// that one did not fit.
int64_t expandWindow(Search& s, size_t first, size_t window, int64_t units, bool& stopped) {
    Beam& b = s.beam;
    const size_t total = std::min(b.tiles.size(), first + window);
    listMoves(s, first, total);
    int64_t made = 0;
    const size_t last = fitWindow(s, first, total, units, made);
    stopped = last < total;
    if (last == first) return 0;
    makeWindowCandidates(s, first, last, made);
    // The first win ends it all; else the candidates are filed in order.
    if (const std::optional<int64_t> done = firstWin(s, first)) return *done;
    addCandidates(s, b.bulkOut.data(), b.bulkOut.size());
    s.nodes += made;
    const int64_t done = static_cast<int64_t>(last - first) + made;
    leaveAfter(b, first, last - 1);
    return done;
}

int64_t expandInBulk(Search& s, int64_t units) {
    Beam& b = s.beam;
    int64_t done = 0;
    for (;;) {
        // Only between two kept positions: the next unit finds the moves of `first`.
        if (b.nextMove < b.parentMoves.size()) return done;
        const size_t first = b.parentMoves.empty() ? b.parent : b.parent + 1;
        if (first >= b.tiles.size() || units - done < static_cast<int64_t>(kExpandLeast)) return done;
        const int64_t room = std::min(units - done, kWindowUnits);
        const size_t window = std::max<size_t>(256, static_cast<size_t>(room) / 16);
        bool stopped = false;
        const int64_t did = expandWindow(s, first, window, room, stopped);
        done += did;
        if (did == 0 || s.finished || (stopped && room < kWindowUnits)) return done;
    }
}

}  // namespace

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

int64_t beamInBulk(Search& s, int64_t units) {
    if (!s.workers || workerCount(*s.workers) < 2 || units < static_cast<int64_t>(kRankLeast)) return 0;
    const Beam& b = s.beam;
    if (b.expanding) return expandInBulk(s, units);
    return b.ranked < b.ranking.size() ? rankInBulk(s, units) : 0;
}

}  // namespace vorendal::solver
