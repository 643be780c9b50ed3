// The beam's work in bulk on the worker threads: whole windows of kept
// positions played on, or candidates ranked, many at once and exactly as
// beamStep would do them one at a time, with the same results, the same
// positions counted and the same failed positions noted in the same order.
#include "solver/beam.h"

#include <algorithm>
#include <optional>

#include "solver/beam_score.h"
#include "solver/beam_steps.h"
#include "solver/beam_store.h"
#include "solver/search.h"
#include "solver/workers.h"

namespace vorendal::solver {

namespace {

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

int64_t beamInBulk(Search& s, int64_t units) {
    if (!s.workers || workerCount(*s.workers) < 2 || units < static_cast<int64_t>(kRankLeast)) return 0;
    const Beam& b = s.beam;
    if (b.expanding) return expandInBulk(s, units);
    return b.ranked < b.ranking.size() ? rankInBulk(s, units) : 0;
}

}  // namespace vorendal::solver
