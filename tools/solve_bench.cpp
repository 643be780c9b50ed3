// Benchmark, not a test: the solver on the 30 built-in boards under six
// colour schemes and levels, each board coloured from a fixed seed. Prints
// one line per board and setting, fields apart by tabs (board, setting,
// result, positions visited, milliseconds, seed, mode) and a
// summary per setting.
//   solve_bench [SECONDS [SEED [SETTING [MODE [NODES [PLAYED]]]]]]
// SECONDS: time allowed per board, default 10; SEED: time of day the
// colouring of board n is seeded from (SEED + n); SETTING 1..6 runs one
// setting only, 0 all; MODE "full" (default) is the solver as the game
// runs it, "plain" the reference: depth-first search with the table of
// failed positions, no cuts, board order, no restarts, no beam. NODES > 0 caps the
// positions visited per board, for runs that repeat whatever the machine.
// PLAYED > 0 first plays that many random legal jumps on each coloured
// board, drawn by a random source of their own seeded from SEED and the
// board, as a player's position after some moves; the setting's name then
// ends in "+PLAYED".
// SOLVER_RESTART_NODES and SOLVER_RESTART_GROWTH in the environment set the
// restart schedule, SOLVER_BEAM_WIDTH and SOLVER_BEAM_MAX the beam's first
// and widest width, SOLVER_BEAM_GROWTH how many times wider each try is,
// to try others than the default. SOLVER_THREADS (default
// 1) is the threads the search has: from 2 on, the depth-first search runs
// on one of them all the time (SOLVER_DFS_THREADS sets how many it has) and
// the beam on the others; on one, the two take turns, the depth-first
// search getting 1/SOLVER_DFS_SHARE (default 10) of the positions.
// SOLVER_GROUP_TILES sets the most tiles the far-groups cut looks at,
// SOLVER_TABLE_BITS the size of the table of failed positions (default 20).
// SOLVER_BOARD=n runs board n alone. SOLVER_AT_ONCE=n runs n boards at a
// time, each search on a thread of its own (lines then come as boards end),
// as a game that searches several deals at once. Each summary line ends with
// the peak resident memory of the whole run so far.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/setup.h"
#include "solver/solver.h"

using namespace vorendal;

namespace {

struct Setting {
    const char* name;
    int colours;
    int level;
};

const Setting kSettings[] = {
    {"Single", 1, 1},    {"2 Primary", 3, 1}, {"Rainbow 1", 6, 1},
    {"Rainbow 3", 6, 3}, {"Rainbow 5", 6, 5}, {"Gray, too 3", 7, 3},
};

const char* nameOf(SearchResult r) {
    switch (r) {
        case SearchResult::Solvable: return "solvable";
        case SearchResult::Unsolvable: return "unsolvable";
        case SearchResult::Undecided: break;
    }
    return "undecided";
}

// Plays up to `count` random legal jumps, fewer when the board runs out
// of moves.
void playRandomJumps(Game& g, int count, uint32_t seed) {
    std::mt19937 jumps(seed);
    for (int n = 0; n < count; ++n) {
        std::vector<std::pair<Cell, Cell>> moves;
        for (int r = 1; r <= rowCount(g.state.position.hexGrid); ++r)
            for (int c = g.board.first(r); c <= g.board.last(r); ++c)
                for (int d = 0; d < directionCount(g.state.position.hexGrid); ++d)
                    if (isLegalJump(g, {c, r}, d))
                        moves.push_back({{c, r}, {c + 2 * kDirections[d].dc, r + 2 * kDirections[d].dr}});
        if (moves.empty()) return;
        const auto& [from, to] = moves[jumps() % moves.size()];
        applyMove(g, from, to);
    }
}

// The options of a run, from the environment.
SolverOptions optionsOf(bool plain, long long nodeCap) {
    SolverOptions options;
    options.nodeLimit = nodeCap > 0 ? nodeCap : INT64_MAX;
    if (const char* v = std::getenv("SOLVER_RESTART_NODES")) options.restartNodes = std::atoll(v);
    if (const char* v = std::getenv("SOLVER_RESTART_GROWTH")) options.restartGrowth = std::atof(v);
    if (const char* v = std::getenv("SOLVER_BEAM_WIDTH")) options.beamWidth = std::atoi(v);
    if (const char* v = std::getenv("SOLVER_BEAM_MAX")) options.beamMaxWidth = std::atoi(v);
    if (const char* v = std::getenv("SOLVER_BEAM_GROWTH")) options.beamGrowth = std::atoi(v);
    if (const char* v = std::getenv("SOLVER_THREADS")) useThreads(options, std::atoi(v));
    if (const char* v = std::getenv("SOLVER_DFS_SHARE")) options.dfsShare = std::atoi(v);
    if (const char* v = std::getenv("SOLVER_DFS_THREADS")) options.dfsThreads = std::atoi(v);
    if (const char* v = std::getenv("SOLVER_GROUP_TILES")) options.groupTiles = std::atoi(v);
    options.tableBits = 20;
    if (const char* v = std::getenv("SOLVER_TABLE_BITS")) options.tableBits = std::atoi(v);
    if (plain) {
        options.useCuts = false;
        options.useOrder = false;
        options.restartNodes = 0;
        options.beamWidth = 0;
    }
    return options;
}

struct Outcome {
    SearchResult result;
    int64_t nodes;
    double ms;
};

Outcome solveBoard(int board, const Setting& setting, double seed, int played, const SolverOptions& options,
                   double seconds) {
    Game g;
    Random rng;
    setBuiltInBoard(g.state.setup, board);
    prepareNewGame(g, setting.colours, setting.level, rng);
    colourBoard(g, rng, seed + board);
    if (played > 0) playRandomJumps(g, played, static_cast<uint32_t>(seed) * 31u + static_cast<uint32_t>(board));
    SolverSearch s;
    const auto start = std::chrono::steady_clock::now();
    double ms = 0;
    startSearch(s, g, options);
    while (!searchFinished(s)) {
        stepSearch(s, options.threads > 1 ? 200000 : 20000);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > seconds * 1000) break;
    }
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {searchResult(s), searchNodes(s), ms};
}

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double seed = argc > 2 ? std::atof(argv[2]) : 36000.0;
    const int only = argc > 3 ? std::atoi(argv[3]) : 0;
    const bool plain = argc > 4 && std::strcmp(argv[4], "plain") == 0;
    const long long nodeCap = argc > 5 ? std::atoll(argv[5]) : 0;
    const int played = argc > 6 ? std::atoi(argv[6]) : 0;
    const int oneBoard = std::getenv("SOLVER_BOARD") ? std::atoi(std::getenv("SOLVER_BOARD")) : 0;
    const int atOnce = std::getenv("SOLVER_AT_ONCE") ? std::max(1, std::atoi(std::getenv("SOLVER_AT_ONCE"))) : 1;
    const SolverOptions options = optionsOf(plain, nodeCap);
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", "board", "setting", "result", "nodes", "ms", "seed",
                "mode");
    int number = 0;
    for (const Setting& setting : kSettings) {
        if (++number != only && only != 0) continue;
        const std::string name =
            played > 0 ? std::string(setting.name) + " +" + std::to_string(played) : std::string(setting.name);
        int decided = 0, solvable = 0, unsolvable = 0, boards = 0;
        double total = 0;
        std::mutex lock;
        std::atomic<int> next{1};
        auto work = [&] {
            for (int board; (board = next++) <= 30;) {
                if (oneBoard != 0 && board != oneBoard) continue;
                const Outcome o = solveBoard(board, setting, seed, played, options, seconds);
                std::lock_guard<std::mutex> hold(lock);
                ++boards;
                if (o.result != SearchResult::Undecided) {
                    ++decided;
                    total += o.ms;
                }
                if (o.result == SearchResult::Solvable) ++solvable;
                if (o.result == SearchResult::Unsolvable) ++unsolvable;
                std::printf("%d\t%s\t%s\t%lld\t%.1f\t%.0f\t%s\n", board, name.c_str(), nameOf(o.result),
                            static_cast<long long>(o.nodes), o.ms, seed, plain ? "plain" : "full");
                std::fflush(stdout);
            }
        };
        std::vector<std::thread> threads;
        for (int k = 1; k < atOnce; ++k) threads.emplace_back(work);
        work();
        for (std::thread& t : threads) t.join();
        std::printf("# %-12s decided %d/%d (solvable %d, unsolvable %d), %.1f ms on the decided, peak %.1f MB\n",
                    name.c_str(), decided, boards, solvable, unsolvable, total, peakMegabytes());
    }
    return 0;
}
