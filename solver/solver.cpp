// The solver: the depth-first search and the beam taking turns on one
// position, in steps of a given count of positions.
#include "solver/solver.h"

#include <algorithm>
#include <thread>

#include "solver/search.h"
#include "solver/workers.h"

namespace vorendal {

namespace solver {

void SearchDeleter::operator()(Search* s) const { delete s; }

void finish(Search& s, SearchResult r, const std::vector<Jump>* line) {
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
}

}  // namespace solver

using solver::Search;

void startSearch(SolverSearch& handle, const Game& g, const SolverOptions& options) {
    if (!handle) handle.reset(new Search);
    Search& s = *handle;
    // The table's memory is kept for the next search: a fresh one of
    // megabytes for every position would cost more than a short search.
    solver::FailedTable table = std::move(s.failed);
    std::shared_ptr<Workers> workers = std::move(s.workers);
    s = Search{};
    s.failed = std::move(table);
    s.options = options;
    if (options.threads > 1) {
        if (!workers || workerCount(*workers) != options.threads) workers = makeWorkers(options.threads);
        s.workers = std::move(workers);
    }
    solver::setUpPosition(s.pos, g);
    solver::resetTable(s.failed, options.tableBits);
    if (s.pos.tiles == 1) return finish(s, SearchResult::Solvable);
    if (s.pos.tiles == 0) return finish(s, SearchResult::Unsolvable);
    if (!solver::startDepthFirst(s)) return finish(s, SearchResult::Unsolvable);
    // The depth-first search goes first: small positions it decides at once.
    solver::saveBeamRoot(s);
    s.dfs.until = s.options.beamAfter;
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

SearchResult stepSearch(SolverSearch& handle, int64_t nodes) {
    if (!handle) return SearchResult::Undecided;
    Search& s = *handle;
    for (int64_t n = 0; n < nodes && !s.finished; ++n) {
        if (s.nodes >= s.options.nodeLimit) {
            finish(s, SearchResult::Undecided);
            break;
        }
        if (s.inBeam) {
            const int64_t done = solver::beamInBulk(s, nodes - n);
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

SearchResult searchResult(const SolverSearch& s) {
    return s && s->finished ? s->result : SearchResult::Undecided;
}

bool searchFinished(const SolverSearch& s) { return !s || s->finished; }

int64_t searchNodes(const SolverSearch& s) { return s ? s->nodes : 0; }

std::optional<Jump> hintMove(const SolverSearch& s) {
    if (searchResult(s) != SearchResult::Solvable || s->solution.empty()) return std::nullopt;
    return s->solution.front();
}

const std::vector<Jump>& solutionLine(const SolverSearch& s) {
    static const std::vector<Jump> none;
    return s ? s->solution : none;
}

int coresUpTo(int most) {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(std::max(most, 1))));
}

void useThreads(SolverOptions& options, int threads) {
    options.threads = std::max(threads, 1);
    options.dfsShare = 10 * options.threads;
}

SearchResult solveGame(SolverSearch& s, const Game& g, const SolverOptions& options) {
    startSearch(s, g, options);
    while (!searchFinished(s)) stepSearch(s, 1 << 16);
    return searchResult(s);
}

}  // namespace vorendal
