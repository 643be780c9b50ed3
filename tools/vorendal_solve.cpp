// Whether a saved game can still be brought down to one tile.
//   vorendal-solve [--seconds N] FILE.TGM
// Prints "solvable", "unsolvable" or "undecided" (the N seconds, default
// 10, ran out) on its first line; after "solvable", one line per move of
// a solution from the saved position: the moving tile's column and row,
// then its landing cell's column and row. Exit status 0 solvable,
// 1 unsolvable, 2 undecided, 3 a file the game would refuse, 4 a command
// line it does not understand. --help says all this on standard output.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "files/game_file.h"
#include "files/preferences.h"
#include "files/start_file.h"
#include "solver/solver.h"

using namespace vorendal;

namespace {

constexpr int kSolvable = 0, kUnsolvable = 1, kUndecided = 2, kUnreadable = 3, kUsage = 4;

constexpr const char* kUsageLine = "usage: vorendal-solve [--seconds N] FILE.TGM\n";

int usage() {
    std::fputs(kUsageLine, stderr);
    return kUsage;
}

int help() {
    std::fputs(kUsageLine, stdout);
    std::fputs(
        "Tells whether the game saved in FILE.TGM can still be brought down to\n"
        "one tile, and how.\n"
        "\n"
        "  --seconds N  search for at most N seconds (default 10)\n"
        "  --help       print this text and end\n"
        "\n"
        "Output, on standard output:\n"
        "  the first line is \"solvable\", \"unsolvable\" or \"undecided\" (no\n"
        "  answer within the N seconds);\n"
        "  after \"solvable\", one line for each move of a solution from the\n"
        "  saved position, in the order to play them: C R TC TR, the column and\n"
        "  row of the tile that jumps, then the column and row of the cell it\n"
        "  lands on (the board's columns 0 to 20 and rows 0 to 10, as the saved\n"
        "  file holds them).\n"
        "\n"
        "Exit status:\n"
        "  0  solvable\n"
        "  1  unsolvable\n"
        "  2  undecided within N seconds\n"
        "  3  a file the game cannot load (\"Can't load file.\" on standard error)\n"
        "  4  a command line it does not understand (the usage line on standard\n"
        "     error)\n",
        stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? EXIT_SUCCESS : kUsage;
}

bool parseSeconds(const char* text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text, &end);
    return end != text && *end == '\0' && seconds >= 0 && seconds <= 1e7;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    const char* file = nullptr;
    // The arguments as the system gave them: on Windows only these hold
    // a name outside the code page whole.
    const std::vector<std::string> args = programArguments(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help") return help();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seconds") {
            if (++i == argc || !parseSeconds(argv[i], seconds)) return usage();
        } else if (file == nullptr && !arg.starts_with("--")) {
            file = args.size() == static_cast<size_t>(argc) ? args[i].c_str() : argv[i];
        } else {
            return usage();
        }
    }
    if (file == nullptr) return usage();

    // The file found as the game finds the one it is started with: its
    // name in any letter case in its folder. A colour count of 0 in the
    // file takes the player's preferences, as the game would.
    const StartFile start = startFileAt(file);
    const Preferences live = loadPreferences();
    const SavedGameResult read = readGameFile(start.path, live.colourCount, live.level);
    if (!read.ok()) {
        std::fputs("Can't load file.\n", stderr);
        return kUnreadable;
    }
    Game g;
    applySavedGame(g, read.game, start.name, 0);

    SolverOptions options;
    options.nodeLimit = INT64_MAX;
    options.tableBits = 22;
    useThreads(options, coresUpTo(64));
    SolverSearch s;
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    startSearch(s, g, options);
    while (!searchFinished(s) && Clock::now() < deadline) stepSearch(s, options.threads > 1 ? 200000 : 20000);

    switch (searchResult(s)) {
        case SearchResult::Solvable:
            std::puts("solvable");
            for (const Jump& j : solutionLine(s))
                std::printf("%d %d %d %d\n", j.from.col, j.from.row, j.to.col, j.to.row);
            return kSolvable;
        case SearchResult::Unsolvable:
            std::puts("unsolvable");
            return kUnsolvable;
        case SearchResult::Undecided:
            break;
    }
    std::puts("undecided");
    return kUndecided;
}
