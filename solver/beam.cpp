// The beam's steps. Every try starts from the starting position and plays
// one move count at a time: every legal move of every kept position is a
// candidate, a position reached twice counts once, and the `width`
// candidates that look best (see beam_score.cpp) go on to the next move
// count. A try ends when one tile is left (a win, with the line of moves
// that got there) or when no candidate is left. It proves nothing when it
// ends without a win.
//
// The beam widens as the tiles get few (see levelWidth): a position is
// cheap to play on then, and most tries are lost in the last twenty tiles
// or so. Ranking goes in two rounds: first by what the move changes near
// its three cells, then the best few of those by the whole board, where a
// position that cut 1, 2 or 5 proves hopeless is dropped and noted as
// failed.
#include "solver/beam.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <numeric>

#include "solver/beam_score.h"
#include "solver/beam_steps.h"
#include "solver/beam_store.h"
#include "solver/search.h"
#include "solver/workers.h"

namespace vorendal::solver {

namespace {

constexpr int kWidenMost = 8;  // the end game's width, at most, in widths
constexpr int kFirstRound = 12;  // times the width scored whole

uint64_t mix64(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

std::atomic<uint64_t> levelsMade{0};

uint64_t newLevel() { return ++levelsMade; }

}  // namespace

void boardOf(const Search& s, size_t k, int8_t* board) {
    const Beam& b = s.beam;
    std::copy_n(b.root.data(), kCells, board);
    const int8_t* codes = &b.boards[k * b.cellCount];
    for (size_t j = 0; j < b.cellCount; ++j) board[s.pos.cells[j]] = codes[j];
}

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

// A loop over [0, count), shared out between the threads when there are any.
void share(Search& s, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job) {
    shareOut(s.workers.get(), count, grain, job);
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

}  // namespace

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

namespace {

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

}  // namespace vorendal::solver
