// The solver: the depth-first search and the beam taking turns on one
// position, in steps of a given count of positions.
#include "solver/solver.h"

#include <algorithm>
#include <thread>

#include "solver/search.h"
#include "solver/workers.h"

namespace vorendal {

namespace solver {

// The header only declares Search, so the delete stands here, where the type is complete and its
// destructor can run.
void SearchDeleter::operator()(Search* s) const { delete s; }

// The flag goes up before the join, as the thread's loop ends only on it or on a finished search.
// The join comes before the members are destroyed, because the thread works on `search` until its
// last step.
SideSearch::~SideSearch() {
    stop = true;
    if (thread.joinable()) thread.join();
}

void finish(Search& s, SearchResult r, const std::vector<Jump>* line) {
    // The positions of the depth-first threads count too, once they stop.
    for (auto& side : s.sides) side->stop = true;
    // Every side has been told to stop by now, so their last steps run out at the same time. Only
    // after its join can a side's plain `nodes` be read here.
    for (auto& side : s.sides) {
        if (side->thread.joinable()) side->thread.join();
        s.nodes += side->search->nodes;
    }
    s.result = r;
    s.finished = true;
    if (r == SearchResult::Solvable) {
        s.solution.clear();
        if (line) {
            s.solution = *line;
        } else {
            for (const Undo& u : s.pos.path) s.solution.push_back({cellOf(u.from), cellOf(u.to)});
        }
    }
    s.dfs.moves.clear();
    s.dfs.moves.shrink_to_fit();
    s.dfs.stack.clear();
    s.beam = Beam{};
    s.inBeam = false;
    // With the sides gone, nodesCounted cannot add their positions a second time to those taken
    // into s.nodes above.
    s.sides.clear();
}

namespace {

// With `shared`, the search notes its failures in that table, not one of
// its own.
void startOn(Search& s, const Game& g, const SolverOptions& options, uint64_t shake = 0,
             const FailedTable* shared = nullptr);
SearchResult stepOn(Search& s, int64_t nodes);

// Starts a depth-first search of SolverOptions::dfsThreads on its thread.
void startSide(Search& s, const Game& g, uint64_t shake) {
    SolverOptions options = s.options;
    // No beam width also means that startOn gives this search no sides of its own, so sides never
    // start further sides.
    options.beamWidth = 0;
    options.threads = 1;
    options.dfsThreads = 0;
    SideSearch& side = *s.sides.emplace_back(std::make_unique<SideSearch>());
    side.search = std::make_unique<Search>();
    // The set-up is done on the calling thread before the new one exists. If it already decides
    // the position, the thread's loop is skipped and `done` is set at once.
    startOn(*side.search, g, options, shake, &s.sideTable);
    side.thread = std::thread([&side] {
        Search& d = *side.search;
        while (!side.stop.load(std::memory_order_relaxed) && !d.finished) {
            stepOn(d, 4096);
            side.nodes.store(d.nodes, std::memory_order_relaxed);
        }
        // Pairs with the acquire load in takeSides: whoever sees `done` also sees the result and
        // solution written before it.
        side.done.store(true, std::memory_order_release);
    });
}

// The verdict of a depth-first thread, once one has one.
void takeSides(Search& s) {
    for (const auto& side : s.sides) {
        if (!side->done.load(std::memory_order_acquire)) continue;
        const Search& d = *side->search;
        if (d.result == SearchResult::Solvable) {
            const std::vector<Jump> line = d.solution;
            // Returning at once matters: finish empties s.sides, the very list this loop walks.
            return finish(s, SearchResult::Solvable, &line);
        }
        // A side that gave up undecided is passed over, and the search goes on without it.
        if (d.result == SearchResult::Unsolvable) return finish(s, SearchResult::Unsolvable);
    }
}

void startOn(Search& s, const Game& g, const SolverOptions& options, uint64_t shake, const FailedTable* shared) {
    // The table's memory is kept for the next search: a fresh one of
    // megabytes for every position would cost more than a short search.
    solver::FailedTable table = std::move(s.failed), sideTable = std::move(s.sideTable);
    std::shared_ptr<Workers> workers = std::move(s.workers);
    s = Search{};
    s.failed = std::move(table);
    s.sideTable = std::move(sideTable);
    s.options = options;
    // The depth-first threads, if any, leave the beam at least one.
    const int sides = options.beamWidth > 0 ? std::clamp(options.dfsThreads, 0, std::max(options.threads - 1, 0)) : 0;
    // With 4 threads and dfsThreads 1, one side runs and 3 threads are left to the beam; with 1
    // thread the clamp allows no side.
    s.options.threads = options.threads - sides;
    if (s.options.threads > 1) {
        if (!workers || workerCount(*workers) != s.options.threads) workers = makeWorkers(s.options.threads);
        s.workers = std::move(workers);
    }
    solver::setUpPosition(s.pos, g);
    if (shared)
        solver::shareTable(s.failed, *shared);
    else
        solver::resetTable(s.failed, options.tableBits);
    if (s.pos.tiles == 1) return finish(s, SearchResult::Solvable);
    if (s.pos.tiles == 0) return finish(s, SearchResult::Unsolvable);
    if (!solver::startDepthFirst(s, shake)) return finish(s, SearchResult::Unsolvable);
    // The depth-first search goes first: small positions it decides at once.
    solver::saveBeamRoot(s);
    s.dfs.until = s.options.beamAfter;
    // The shared table must be ready before the first side starts, since each one takes it up in
    // startOn.
    if (sides > 0) solver::resetTable(s.sideTable, options.tableBits);
    // Shakes count from 1, as this search's own order was started with 0.
    for (int k = 0; k < sides; ++k) startSide(s, g, static_cast<uint64_t>(k) + 1);
}

// The positions visited, the depth-first threads' included.
int64_t nodesCounted(const Search& s) {
    // Running sides publish their count only after each step of up to 4096 positions, so the sum
    // can lag a little behind.
    int64_t n = s.nodes;
    for (const auto& side : s.sides) n += side->nodes.load(std::memory_order_relaxed);
    return n;
}

SearchResult stepOn(Search& s, int64_t nodes) {
    for (int64_t n = 0; n < nodes && !s.finished; ++n) {
        if (!s.sides.empty()) {
            takeSides(s);
            if (s.finished) break;
        }
        if (nodesCounted(s) >= s.options.nodeLimit) {
            finish(s, SearchResult::Undecided);
            break;
        }
        if (s.inBeam) {
            const int64_t done = solver::beamInBulk(s, nodes - n);
            // The loop adds one itself: after 100 positions in bulk, n grows by 99 here and by 1
            // there. When nothing was done in bulk, a single beam step takes the turn.
            if (done > 0)
                n += done - 1;
            else
                solver::beamStep(s);
            continue;
        }
        if (s.options.beamWidth > 0 && s.dfs.nodes >= s.dfs.until) {
            solver::startBeamTry(s);
            continue;
        }
        solver::depthFirstStep(s);
    }
    return s.finished ? s.result : SearchResult::Undecided;
}

}  // namespace

}  // namespace solver

using solver::Search;

void startSearch(SolverSearch& s, const Game& g, const SolverOptions& options) {
    // An existing search is used again, so that startOn can carry over its tables and threads.
    if (!s) s.reset(new Search);
    solver::startOn(*s, g, options);
}

SearchResult stepSearch(SolverSearch& s, int64_t nodes) {
    if (!s) return SearchResult::Undecided;
    return solver::stepOn(*s, nodes);
}

void setSearchThreads(SolverSearch& handle, int threads) {
    if (!handle) return;
    Search& s = *handle;
    s.options.threads = std::max(threads, 1);
    if (s.options.threads == 1) {
        s.workers.reset();
    } else if (!s.workers || workerCount(*s.workers) != s.options.threads) {
        s.workers = makeWorkers(s.options.threads);
    }
}

SearchResult searchResult(const SolverSearch& s) {
    return s && s->finished ? s->result : SearchResult::Undecided;
}

bool searchFinished(const SolverSearch& s) { return !s || s->finished; }

int64_t searchNodes(const SolverSearch& s) {
    return s ? solver::nodesCounted(*s) : 0;
}

std::optional<Jump> hintMove(const SolverSearch& s) {
    if (searchResult(s) != SearchResult::Solvable || s->solution.empty()) return std::nullopt;
    return s->solution.front();
}

const std::vector<Jump>& solutionLine(const SolverSearch& s) {
    static const std::vector<Jump> none;
    return s ? s->solution : none;
}

int coresUpTo(int most) {
    // hardware_concurrency may return 0 when the count is unknown, which the clamp lifts to 1.
    // Raising `most` to at least 1 keeps the clamp's bounds in order.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(std::max(most, 1))));
}

void useThreads(SolverOptions& options, int threads) {
    options.threads = std::max(threads, 1);
    // For 4 threads the share is 40: between two beam tries the depth-first search gets a fortieth
    // of the positions the last try took.
    options.dfsShare = 10 * options.threads;
    options.dfsThreads = options.threads > 1 ? 1 : 0;
}

SearchResult solveGame(SolverSearch& s, const Game& g, const SolverOptions& options) {
    startSearch(s, g, options);
    while (!searchFinished(s)) stepSearch(s, 1 << 16);
    return searchResult(s);
}

}  // namespace vorendal
