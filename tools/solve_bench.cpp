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
// SOLVER_GROUP_TILES sets the most tiles the far-groups cut looks at.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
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

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double seed = argc > 2 ? std::atof(argv[2]) : 36000.0;
    const int only = argc > 3 ? std::atoi(argv[3]) : 0;
    const bool plain = argc > 4 && std::strcmp(argv[4], "plain") == 0;
    const long long nodeCap = argc > 5 ? std::atoll(argv[5]) : 0;
    const int played = argc > 6 ? std::atoi(argv[6]) : 0;
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", "board", "setting", "result", "nodes", "ms", "seed",
                "mode");
    int number = 0;
    for (const Setting& setting : kSettings) {
        if (++number != only && only != 0) continue;
        const std::string name =
            played > 0 ? std::string(setting.name) + " +" + std::to_string(played) : std::string(setting.name);
        int decided = 0, solvable = 0, unsolvable = 0;
        double total = 0;
        for (int board = 1; board <= 30; ++board) {
            Game g;
            Random rng;
            setBuiltInBoard(g.state.setup, board);
            prepareNewGame(g, setting.colours, setting.level, rng);
            colourBoard(g, rng, seed + board);
            if (played > 0) playRandomJumps(g, played, static_cast<uint32_t>(seed) * 31u + static_cast<uint32_t>(board));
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
            if (plain) {
                options.useCuts = false;
                options.useOrder = false;
                options.restartNodes = 0;
                options.beamWidth = 0;
            }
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
            const SearchResult r = searchResult(s);
            if (r != SearchResult::Undecided) {
                ++decided;
                total += ms;
            }
            if (r == SearchResult::Solvable) ++solvable;
            if (r == SearchResult::Unsolvable) ++unsolvable;
            std::printf("%d\t%s\t%s\t%lld\t%.1f\t%.0f\t%s\n", board, name.c_str(), nameOf(r),
                        static_cast<long long>(searchNodes(s)), ms, seed, plain ? "plain" : "full");
            std::fflush(stdout);
        }
        std::printf("# %-12s decided %d/30 (solvable %d, unsolvable %d), %.1f ms on the decided\n",
                    name.c_str(), decided, solvable, unsolvable, total);
    }
    return 0;
}
