// Benchmark, not a test: how long a solvable deal takes to make, from the
// click to a playable board, when no ready deal is kept. For each board
// and setting, DEALS deals one after another, each as the game makes it.
// Prints one line per board and setting (median, 90th percentile and
// worst wait in seconds, colourings per deal) and the process's peak
// resident memory at the end.
//   deal_bench [DEALS [THREADS [SETTINGS [FIRST [LAST]]]]]
// DEALS per board, default 30; THREADS the search's threads, default the
// machine's cores; SETTINGS a list of colour count and level pairs such
// as "65,75" (default every setting: 11, 31, 61..65, 71..75); FIRST and
// LAST the boards, default 1 and 30. DEAL_TRY_NODES in the environment sets
// the positions one colouring is tried for.
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "model/setup.h"
#include "solver/deal.h"

using namespace vorendal;

namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The colour count and level pairs of SETTINGS, two digits each between
// commas; none when the list is malformed.
std::vector<std::pair<int, int>> readSettings(const std::string& list) {
    std::vector<std::pair<int, int>> pairs;
    for (size_t at = 0; at <= list.size(); at += 3) {
        const bool digits = at + 1 < list.size() && std::isdigit(static_cast<unsigned char>(list[at])) &&
                            std::isdigit(static_cast<unsigned char>(list[at + 1]));
        if (!digits || (at + 2 < list.size() && list[at + 2] != ',')) return {};
        pairs.emplace_back(list[at] - '0', list[at + 1] - '0');
    }
    return pairs;
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    const int deals = argc > 1 ? std::atoi(argv[1]) : 30;
    DealBudget budget;
    budget.threads = argc > 2 ? std::atoi(argv[2]) : coresUpTo(1024);
    const auto settings = readSettings(argc > 3 ? argv[3] : "11,31,61,62,63,64,65,71,72,73,74,75");
    if (settings.empty()) {
        std::fprintf(stderr, "deal_bench: SETTINGS is a list of two-digit pairs such as \"65,75\"\n");
        return 2;
    }
    const int first = argc > 4 ? std::atoi(argv[4]) : 1;
    const int last = argc > 5 ? std::atoi(argv[5]) : 30;
    if (const char* v = std::getenv("DEAL_TRY_NODES")) budget.tryNodes = std::atoll(v);
    std::printf("# threads %d, %d deals per board, %lld positions per colouring\n", budget.threads, deals,
                static_cast<long long>(budget.tryNodes));
    std::printf("board\tsetting\tmedian_s\tp90_s\tworst_s\tcolourings\n");
    std::vector<double> all;
    for (const auto& [colours, level] : settings) {
        for (int board = first; board <= last; ++board) {
            std::vector<double> waits;
            int colourings = 0;
            for (int n = 0; n < deals; ++n) {
                Game g;
                Random rng;
                setBuiltInBoard(g.state.setup, board);
                prepareNewGame(g, colours, level, rng);
                Dealer d;
                const double start = wallSeconds();
                startDealing(d, g, start, budget);
                while (!stepDealing(d, 20'000, wallSeconds())) {
                }
                waits.push_back(wallSeconds() - start);
                colourings += d.colourings;
                if (!lineSolves(d.deal, d.line)) std::printf("# board %d: a line that does not solve\n", board);
            }
            all.insert(all.end(), waits.begin(), waits.end());
            std::printf("%d\t%d,%d\t%.3f\t%.3f\t%.3f\t%.1f\n", board, colours, level, quantile(waits, 0.5),
                        quantile(waits, 0.9), quantile(waits, 1.0), static_cast<double>(colourings) / deals);
            std::fflush(stdout);
        }
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("# all: median %.3f s, p90 %.3f s, worst %.3f s; peak resident %.1f MB\n", quantile(all, 0.5),
                quantile(all, 0.9), quantile(all, 1.0), static_cast<double>(u.ru_maxrss) / 1024.0);
    return 0;
}
