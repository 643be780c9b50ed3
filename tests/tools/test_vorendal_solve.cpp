// vorendal-solve run as a player would run it, on games the game saved:
// its first line, the solution it prints replayed through the rules, and
// its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/game_file.h"
#include "tests/model/model_fixtures.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;

// Ten tiles, solvable, with moves that lose; and a board with a move to
// make but no way down to one tile. Both inside the hexagonal grid's
// shape, as a saved game must be.
const std::vector<std::string> kTrapBoard = {"....12533", "....03405", "....02060"};
const std::vector<std::string> kHopeless = {"....0110.01"};

struct ToolRun {
    int status = -1;
    std::string out, err;
};

ToolRun runTool(const std::string& args) {
    const std::string command = std::string("'") + VORENDAL_SOLVE + "' " + args + " 2>err.txt";
    ToolRun r;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return r;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) r.out.append(buffer, n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in("err.txt");
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A game as the game keeps it: a custom board, named.
Game customGame(const std::vector<std::string>& rows, int hexGrid = 1) {
    Game g = testing::drawnBoard(rows, hexGrid);
    g.state.file.customBoardName = "TRAP.BRD";
    return g;
}

// The printed moves played through the rules from g, each one checked to
// be a legal jump. The tiles left (-1 on a line that is no legal move).
int replay(Game g, const std::vector<std::string>& moves) {
    for (const std::string& m : moves) {
        Cell from, to;
        std::istringstream in(m);
        if (!(in >> from.col >> from.row >> to.col >> to.row)) return -1;
        bool legal = false;
        for (const auto& [a, b] : testing::legalMoves(g)) legal = legal || (a == from && b == to);
        if (!legal) {
            ADD_FAILURE() << "not a legal move: " << m;
            return -1;
        }
        applyMove(g, from, to);
    }
    return g.state.position.tileCount;
}

class SolveTool : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "vorendal-solve-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(home);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void save(const std::string& name, const Game& g) {
        ASSERT_TRUE(writeGameFile(name, g));
        ASSERT_TRUE(readGameFile(name, 6, 3).ok()) << name;
    }
    fs::path home, dir;
};

TEST_F(SolveTool, PrintsASolutionThatReplaysToOneTile) {
    const Game start = customGame(kTrapBoard);
    save("START.TGM", start);
    const ToolRun first = runTool("START.TGM");
    const std::vector<std::string> line = lines(first.out);
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[0], "solvable");
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(replay(start, {line.begin() + 1, line.end()}), 1);

    // From the saved position, not the board's start: the game saved
    // after the first move of that line, its history in the file.
    Game played = start;
    {
        std::istringstream in(line[1]);
        Cell from, to;
        in >> from.col >> from.row >> to.col >> to.row;
        applyMove(played, from, to);
    }
    ASSERT_EQ(played.history.historyCount, 1);
    save("PLAYED.TGM", played);
    const ToolRun second = runTool("--seconds 30 PLAYED.TGM");
    const std::vector<std::string> rest = lines(second.out);
    ASSERT_GE(rest.size(), 1u);
    EXPECT_EQ(rest[0], "solvable");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(replay(played, {rest.begin() + 1, rest.end()}), 1);
}

TEST_F(SolveTool, FirstLineAndExitStatus) {
    save("TRAP.TGM", customGame(kTrapBoard));
    save("HOPELESS.TGM", customGame(kHopeless));
    save("ONE.TGM", customGame({"....0100"}));
    std::ofstream("BROKEN.TGM", std::ios::binary) << "12 \r\n34 \r\n";
    struct Case {
        const char* args;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"TRAP.TGM", 0, nullptr, ""},  // a solution follows
        {"ONE.TGM", 0, "solvable\n", ""},
        {"HOPELESS.TGM", 1, "unsolvable\n", ""},
        {"--seconds 5 HOPELESS.TGM", 1, "unsolvable\n", ""},
        {"--seconds 0 TRAP.TGM", 2, "undecided\n", ""},
        {"MISSING.TGM", 3, "", "Can't load file.\n"},
        {"BROKEN.TGM", 3, "", "Can't load file.\n"},
        {"--seconds 0 .", 3, "", "Can't load file.\n"},
        {"", 4, "", nullptr},
        {"--seconds TRAP.TGM", 4, "", nullptr},
        {"--seconds -1 TRAP.TGM", 4, "", nullptr},
        {"TRAP.TGM ONE.TGM", 4, "", nullptr},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        if (c.out) {
            EXPECT_EQ(r.out, c.out) << c.args;
        } else {
            EXPECT_EQ(lines(r.out).at(0), "solvable") << c.args;
        }
        if (c.err) {
            EXPECT_EQ(r.err, c.err) << c.args;
        } else {
            EXPECT_NE(r.err, "") << c.args;
        }
    }
}

// A name is found in its folder whatever its letter case, as the game
// finds the file it is started with; the name as it stands wins.
TEST_F(SolveTool, NamesAreFoundWhateverTheirCase) {
    fs::create_directory("play");
    save("play/g1a.TGM", customGame({"....0100"}));
    save("Trap.tgm", customGame(kTrapBoard));
    save("play/G2.TGM", customGame(kHopeless));
    save("play/g2.TGM", customGame({"....0100"}));
    struct Case {
        const char* args;
        int status;
    } cases[] = {
        {"play/G1A.TGM", 0},
        {"play/g1a.tgm", 0},
        {"./play/G1a.Tgm", 0},
        {"TRAP.TGM", 0},
        {"play/G2.TGM", 1},  // its own file, not g2.TGM
        {"play/g2.TGM", 0},
        {"Play/G1A.TGM", 3},  // only the last name is matched
        {"play/G1B.TGM", 3},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.status == 3 ? "Can't load file.\n" : "") << c.args;
        if (c.status == 0) {
            EXPECT_TRUE(r.out.starts_with("solvable\n")) << c.args;
        }
    }
}

// --help answers on standard output with status 0, whatever stands
// beside it, and names every first line and every exit status.
TEST_F(SolveTool, HelpSaysWhatEachLineAndStatusMeans) {
    save("TRAP.TGM", customGame(kTrapBoard));
    const ToolRun alone = runTool("--help");
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(alone.err, "");
    const std::vector<std::string> text = lines(alone.out);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], "usage: vorendal-solve [--seconds N] FILE.TGM");
    for (const char* word : {"\"solvable\"", "\"unsolvable\"", "\"undecided\"", "C R TC TR", "--seconds N",
                             "Can't load file."})
        EXPECT_NE(alone.out.find(word), std::string::npos) << word;
    for (int status = 0; status <= 4; ++status) {
        const std::string row = "  " + std::to_string(status) + "  ";
        bool found = false;
        for (const std::string& line : text) found = found || line.starts_with(row);
        EXPECT_TRUE(found) << "exit status " << status;
    }
    for (const char* args : {"TRAP.TGM --help", "--seconds 0 --help", "--help --bogus"}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out, alone.out) << args;
        EXPECT_EQ(r.err, "") << args;
    }
}

}  // namespace
}  // namespace vorendal
