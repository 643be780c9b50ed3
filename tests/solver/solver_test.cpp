// The solver: known answers on small boards, solution lines that replay
// through the rules, the cuts, agreement with a plain exhaustive search
// and the step-wise search.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "../model/model_fixtures.h"

namespace vorendal {
namespace {

using testing::drawnBoard;
using testing::legalMoves;
using testing::newGame;
using testing::solvableByRules;

// Plays the line through the rules; each move must be legal. The tile
// count at the end.
int replay(Game g, const std::vector<Jump>& line) {
    for (const Jump& j : line) {
        bool legal = false;
        for (int d = 0; d < directionCount(g.state.position.hexGrid); ++d)
            if (isLegalJump(g, j.from, d) && Cell{j.from.col + 2 * kDirections[d].dc,
                                                  j.from.row + 2 * kDirections[d].dr} == j.to)
                legal = true;
        EXPECT_TRUE(legal) << "move from (" << j.from.col << "," << j.from.row << ")";
        if (!legal) return -1;
        applyMove(g, j.from, j.to);
    }
    return g.state.position.tileCount;
}

// A small random board: '.' no cell, '0' empty, tiles of any colour.
Game randomBoard(std::mt19937& rng, int hexGrid, int limit, int rows = 3, int cols = 4) {
    std::vector<std::string> lines;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c) {
            const int x = static_cast<int>(rng() % 10);
            line += x < 2 ? '0' : x < 3 ? '.' : static_cast<char>('0' + 1 + rng() % (limit == 7 ? 7 : 6));
        }
        lines.push_back(line);
    }
    return drawnBoard(lines, hexGrid, limit);
}

// A small random board of mixtures and at most one primary (red, yellow
// or blue), where kinds of colours may never meet.
Game fewPrimariesBoard(std::mt19937& rng, int hexGrid, int limit) {
    const char primary = "135"[rng() % 3];
    const std::string palette = std::string("246") + (rng() % 2 ? std::string(1, primary) : std::string());
    std::vector<std::string> lines;
    for (int r = 0; r < 3; ++r) {
        std::string line;
        for (int c = 0; c < 4; ++c) {
            const int x = static_cast<int>(rng() % 10);
            line += x < 5 ? '0' : x < 6 ? '.' : palette[rng() % palette.size()];
        }
        lines.push_back(line);
    }
    return drawnBoard(lines, hexGrid, limit);
}

// A wide board with few tiles: '0' mostly, tiles scattered.
Game sparseBoard(std::mt19937& rng, int hexGrid, int limit) {
    std::vector<std::string> lines;
    for (int r = 0; r < 3; ++r) {
        std::string line;
        for (int c = 0; c < 8; ++c) {
            const int x = static_cast<int>(rng() % 10);
            line += x < 6 ? '0' : x < 7 ? '.' : static_cast<char>('0' + 1 + rng() % (limit == 7 ? 7 : 6));
        }
        lines.push_back(line);
    }
    return drawnBoard(lines, hexGrid, limit);
}

SolverOptions plain() {
    SolverOptions o;
    o.useCuts = false;
    o.useOrder = false;
    o.restartNodes = 0;
    o.beamWidth = 0;
    return o;
}

TEST(Solver, DecidesTheTrivialBoardsAtOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        SearchResult expected;
    };
    const Case cases[] = {
        {"one tile: solved already", {"0100"}, SearchResult::Solvable},
        {"no tile", {"000"}, SearchResult::Unsolvable},
        {"two tiles apart: no move", {"1001"}, SearchResult::Unsolvable},
        {"red next to orange, nowhere to land", {"21"}, SearchResult::Unsolvable},
    };
    for (const Case& k : cases) {
        SolverSearch s;
        startSearch(s, drawnBoard(k.rows, 1));
        EXPECT_TRUE(searchFinished(s)) << k.what;
        EXPECT_EQ(searchResult(s), k.expected) << k.what;
        EXPECT_EQ(searchNodes(s), 0) << k.what;
        EXPECT_FALSE(hintMove(s)) << k.what;
        EXPECT_TRUE(solutionLine(s).empty()) << k.what;
    }
}

TEST(Solver, FindsTheOneMoveWin) {
    SolverSearch s;
    EXPECT_EQ(solveGame(s, drawnBoard({"0110"}, 1)), SearchResult::Solvable);
    ASSERT_EQ(solutionLine(s).size(), 1u);
    const auto hint = hintMove(s);
    ASSERT_TRUE(hint);
    // Two wins: either tile over the other. The one found must be one of them.
    const bool leftward = hint->from == Cell{3, 1} && hint->to == Cell{1, 1};
    const bool rightward = hint->from == Cell{2, 1} && hint->to == Cell{4, 1};
    EXPECT_TRUE(leftward || rightward);
}

TEST(Solver, KnowsTheColourRules) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int limit;
        SearchResult expected;
    };
    const Case cases[] = {
        // Red over yellow onto blue: yellow vanishes, blue turns purple.
        {"two tiles gone in one move", {"135"}, 6, SearchResult::Solvable},
        // Red over yellow onto green would make grey.
        {"grey not allowed", {"134"}, 6, SearchResult::Unsolvable},
        {"grey allowed", {"134"}, 7, SearchResult::Solvable},
        // Orange jumped by red leaves yellow; yellow jumps the red back.
        {"a residue jumped again", {"1200"}, 6, SearchResult::Solvable},
        // Blue cannot jump orange, nor orange blue.
        {"no part of the jumped colour", {"5200", "0000"}, 6, SearchResult::Unsolvable},
    };
    for (const Case& k : cases) {
        const Game g = drawnBoard(k.rows, 1, k.limit);
        ASSERT_EQ(solvableByRules(g), k.expected == SearchResult::Solvable) << k.what;
        SolverSearch s;
        EXPECT_EQ(solveGame(s, g), k.expected) << k.what;
        if (k.expected == SearchResult::Solvable) {
            EXPECT_EQ(replay(g, solutionLine(s)), 1) << k.what;
        }
    }
}

TEST(Solver, SolutionsReplayToOneTile) {
    std::mt19937 rng(11);
    int solved = 0;
    for (int i = 0; i < 800; ++i) {
        const Game g = randomBoard(rng, i % 2, i % 3 == 0 ? 7 : 6, 3, 5);
        SolverSearch s;
        if (solveGame(s, g) != SearchResult::Solvable) continue;
        ++solved;
        EXPECT_EQ(replay(g, solutionLine(s)), 1);
        if (!solutionLine(s).empty()) {
            EXPECT_EQ(hintMove(s)->from, solutionLine(s).front().from);
            EXPECT_EQ(hintMove(s)->to, solutionLine(s).front().to);
        }
    }
    EXPECT_GT(solved, 20);
}

TEST(Solver, FindsTheOnlyWinningMoveWhereverTheOrderPutsIt) {
    // Boards on which exactly one of at least three first moves leads to
    // a win, and that one comes last in board order, which is the order of
    // the plain search. The solver, whatever order it tries, must name it.
    std::mt19937 rng(3);
    int found = 0;
    SolverSearch s, reference;  // each board starts afresh in the same tables
    for (int i = 0; i < 4000 && found < 3; ++i) {
        const Game g = randomBoard(rng, i % 2, 6, 3, 4);
        const auto moves = legalMoves(g);
        if (moves.size() < 3 || !solvableByRules(g)) continue;
        int winners = 0;
        for (const auto& [from, to] : moves) {
            Game next = g;
            applyMove(next, from, to);
            winners += solvableByRules(next);
        }
        Game afterLast = g;
        applyMove(afterLast, moves.back().first, moves.back().second);
        if (winners != 1 || !solvableByRules(afterLast)) continue;
        ++found;
        for (SolverSearch* search : {&s, &reference}) {
            startSearch(*search, g, search == &s ? SolverOptions{} : plain());
            while (!searchFinished(*search)) stepSearch(*search, 100);
            ASSERT_EQ(searchResult(*search), SearchResult::Solvable);
            EXPECT_EQ(hintMove(*search)->from, moves.back().first);
            EXPECT_EQ(hintMove(*search)->to, moves.back().second);
            EXPECT_EQ(replay(g, solutionLine(*search)), 1);
        }
    }
    EXPECT_EQ(found, 3);
}

TEST(SolverCuts, FrozenTiles) {
    // Square grid: the two tiles of the first row have no line through
    // them and no line of two cells to jump along; the third row can play.
    const Game frozen = drawnBoard({"11", "..", "1110"}, 0);
    ASSERT_FALSE(legalMoves(frozen).empty());
    EXPECT_EQ(hopelessCut(frozen), Cut::FrozenTiles);
    EXPECT_FALSE(solvableByRules(frozen));
    SolverSearch s;
    EXPECT_EQ(solveGame(s, frozen), SearchResult::Unsolvable);
    EXPECT_EQ(searchNodes(s), 0);

    // One frozen tile is not two; but no tile can ever land on it, so the
    // tiles of the third row could never join it (cut 4).
    const Game one = drawnBoard({"1.", "..", "1110"}, 0);
    EXPECT_EQ(hopelessCut(one), Cut::StuckTiles);
    EXPECT_FALSE(solvableByRules(one));
    // Alone it is the last tile already.
    EXPECT_EQ(hopelessCut(drawnBoard({"1.", "..", "0000"}, 0)), Cut::None);
    // With a cell beside them the two tiles can jump.
    const Game free = drawnBoard({"110"}, 0);
    EXPECT_EQ(hopelessCut(free), Cut::None);
    EXPECT_EQ(solveGame(s, free), SearchResult::Solvable);
}

TEST(SolverCuts, StrandedClasses) {
    // Hexagonal grid. The blue tiles of (2,2) and (3,2) and the yellow of
    // (3,3) leave no tile that could jump the orange of (2,1), and the
    // yellow of (4,1) lies in a class no line passes through.
    const Game stranded = drawnBoard({"02.3", ".550", "003."}, 1);
    ASSERT_FALSE(legalMoves(stranded).empty());
    EXPECT_EQ(hopelessCut(stranded), Cut::StrandedClass);
    EXPECT_FALSE(solvableByRules(stranded));
    SolverSearch s;
    EXPECT_EQ(solveGame(s, stranded), SearchResult::Unsolvable);
    EXPECT_EQ(searchNodes(s), 0);

    // With a red tile beside the orange the board is solvable, and the cut
    // must stay quiet.
    const Game solvable = drawnBoard({"0213", ".550", "003."}, 1);
    EXPECT_EQ(hopelessCut(solvable), Cut::None);
    ASSERT_TRUE(solvableByRules(solvable));
    EXPECT_EQ(solveGame(s, solvable), SearchResult::Solvable);
    EXPECT_EQ(replay(solvable, solutionLine(s)), 1);
}

TEST(SolverCuts, FarGroups) {
    // Square grid. Two pairs five cells apart: each pair can make one move,
    // which keeps its tiles within a step of where they stand.
    const Game far = drawnBoard({"110000011"}, 0);
    ASSERT_FALSE(legalMoves(far).empty());
    EXPECT_EQ(hopelessCut(far), Cut::FarGroups);
    EXPECT_FALSE(solvableByRules(far));
    SolverSearch s;
    EXPECT_EQ(solveGame(s, far), SearchResult::Unsolvable);
    EXPECT_EQ(searchNodes(s), 0);
    // Four steps apart (a + b): still too far.
    const Game four = drawnBoard({"11000110"}, 0);
    EXPECT_EQ(hopelessCut(four), Cut::FarGroups);
    EXPECT_FALSE(solvableByRules(four));

    // Three steps apart the pairs can meet: one lands next to the other.
    const Game near = drawnBoard({"1100110"}, 0);
    EXPECT_EQ(hopelessCut(near), Cut::None);
    ASSERT_TRUE(solvableByRules(near));
    EXPECT_EQ(solveGame(s, near), SearchResult::Solvable);
    EXPECT_EQ(replay(near, solutionLine(s)), 1);
    // A group of three walks further: two moves, two steps.
    const Game walker = drawnBoard({"1110011"}, 0);
    EXPECT_EQ(hopelessCut(walker), Cut::None);
    // A mixture makes a move that keeps every tile: red over orange leaves
    // yellow, which jumps the red on, and meets the pair on the right.
    // Counted by tiles the groups would be too far apart.
    const Game mixture = drawnBoard({"1200011"}, 0);
    EXPECT_EQ(hopelessCut(mixture), Cut::None);
    ASSERT_TRUE(solvableByRules(mixture));
    EXPECT_EQ(solveGame(s, mixture), SearchResult::Solvable);
    EXPECT_EQ(replay(mixture, solutionLine(s)), 1);
    // Distances follow the grid: (4,1) and (2,3) are two king steps apart
    // on the square grid, four steps on the hexagonal one.
    const std::vector<std::string> rows = {"00011", "00000", "11000"};
    EXPECT_EQ(hopelessCut(drawnBoard(rows, 0)), Cut::None);
    EXPECT_EQ(hopelessCut(drawnBoard(rows, 1)), Cut::FarGroups);
    EXPECT_FALSE(solvableByRules(drawnBoard(rows, 1)));
}

TEST(SolverCuts, StuckTiles) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int limit;
        Cut cut;
    };
    // Square grid, one row: no line passes through the end cells, and the
    // red tiles can neither jump green nor be jumped by it.
    const Case cases[] = {
        {"two greens out of reach of the reds", {"41104"}, 6, Cut::StuckTiles},
        // The reds can play, but the last of them could only ever join
        // the green by landing on it, which red on green never does.
        {"one green no tile can land on", {"4110"}, 6, Cut::StuckTiles},
        // Orange in the corner: blue can land on it only with grey allowed.
        {"orange under blue, no grey", {"255"}, 6, Cut::StuckTiles},
        {"orange under blue, grey allowed", {"255"}, 7, Cut::None},
        // Yellow at the end of the row can neither jump the green nor be
        // jumped by it; the red leaves only yellow beside it.
        {"green at the end of the row", {"4310"}, 6, Cut::StuckTiles},
        // One cell in, yellow jumps the green and leaves blue.
        {"green between two cells", {"0430"}, 6, Cut::None},
    };
    for (const Case& k : cases) {
        const Game g = drawnBoard(k.rows, 0, k.limit);
        EXPECT_EQ(hopelessCut(g), k.cut) << k.what;
        SolverSearch s;
        const SearchResult r = solveGame(s, g);
        EXPECT_EQ(r == SearchResult::Solvable, solvableByRules(g)) << k.what;
        if (k.cut != Cut::None) {
            EXPECT_EQ(r, SearchResult::Unsolvable) << k.what;
            EXPECT_EQ(searchNodes(s), 0) << k.what;
        }
    }
    // Grey allowed, blue lands on the orange and leaves one grey tile.
    const Game grey = drawnBoard({"255"}, 0, 7);
    SolverSearch s;
    ASSERT_EQ(solveGame(s, grey), SearchResult::Solvable);
    EXPECT_EQ(replay(grey, solutionLine(s)), 1);
    ASSERT_FALSE(legalMoves(drawnBoard({"4110"}, 0)).empty());
    ASSERT_FALSE(legalMoves(drawnBoard({"41104"}, 0)).empty());
    EXPECT_TRUE(solvableByRules(drawnBoard({"0430"}, 0)));
}

TEST(SolverCuts, ColourGroups) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int hexGrid, limit;
        Cut cut;
    };
    const Case cases[] = {
        // No primary and no grey: orange and green never jump or land on
        // one another, so each keeps a tile.
        {"orange and green", {"22044"}, 0, 6, Cut::ColourGroups},
        {"orange and green, hexagonal", {"02200", "00440"}, 1, 6, Cut::ColourGroups},
        // Blue only plays with blue here, orange only with orange.
        {"orange beside blue", {"22055"}, 0, 6, Cut::ColourGroups},
        // Blue jumps purple and leaves red, which jumps orange.
        {"orange beside blue and purple", {"22056"}, 0, 6, Cut::None},
        // With grey blue lands on orange.
        {"orange beside blue, grey allowed", {"22055"}, 0, 7, Cut::None},
        // Red jumps orange and leaves yellow, which plays with green.
        {"a red joins them", {"220144"}, 0, 6, Cut::None},
        {"one kind", {"02220"}, 0, 6, Cut::None},
    };
    for (const Case& k : cases) {
        const Game g = drawnBoard(k.rows, k.hexGrid, k.limit);
        EXPECT_EQ(hopelessCut(g), k.cut) << k.what;
        SolverSearch s;
        const SearchResult r = solveGame(s, g);
        EXPECT_EQ(r == SearchResult::Solvable, solvableByRules(g)) << k.what;
        if (k.cut != Cut::None) {
            EXPECT_EQ(r, SearchResult::Unsolvable) << k.what;
            EXPECT_EQ(searchNodes(s), 0) << k.what;
            EXPECT_FALSE(legalMoves(g).empty()) << k.what;
        }
    }
    EXPECT_TRUE(solvableByRules(drawnBoard({"02220"}, 0)));
}

TEST(SolverCuts, NeverFireOnASolvableBoard) {
    std::mt19937 rng(7);
    int fired = 0, solvable = 0;
    std::map<Cut, int> byCut;
    for (int i = 0; i < 4000; ++i) {
        // Dense small boards, and wide sparse ones where groups lie apart.
        const bool sparse = i % 4 == 3;
        const Game g = sparse ? sparseBoard(rng, i % 2, i % 8 == 3 ? 7 : 6)
                              : randomBoard(rng, i % 2, i % 4 == 0 ? 7 : 6, 3, 4);
        const Cut c = hopelessCut(g);
        const bool win = solvableByRules(g);
        solvable += win;
        if (c == Cut::None) continue;
        ++fired;
        ++byCut[c];
        EXPECT_FALSE(win) << "cut " << static_cast<int>(c) << " on board " << i;
    }
    EXPECT_GT(fired, 0);
    EXPECT_GT(byCut[Cut::StrandedClass], 0);
    EXPECT_GT(byCut[Cut::FarGroups], 0);
    EXPECT_GT(byCut[Cut::StuckTiles], 0);
    EXPECT_GT(solvable, 100);
    // Boards of mixtures and at most one primary, where colours of two
    // kinds may never meet.
    std::mt19937 few(11);
    int apart = 0, fewSolvable = 0;
    for (int i = 0; i < 1500; ++i) {
        const Game g = fewPrimariesBoard(few, i % 2, i % 3 == 0 ? 7 : 6);
        const Cut c = hopelessCut(g);
        const bool win = solvableByRules(g);
        fewSolvable += win;
        apart += c == Cut::ColourGroups;
        if (c != Cut::None) {
            EXPECT_FALSE(win) << "cut " << static_cast<int>(c) << " on board " << i << " of few primaries";
        }
    }
    EXPECT_GT(apart, 0);
    EXPECT_GT(fewSolvable, 20);

}

// One way to run the solver, tried against the exhaustive search of the
// rules on the same 800 small boards; every solution it finds replays to
// one tile. Each setting is a test of its own, so that they run side by
// side.
struct SearchSetting {
    std::string name;
    SolverOptions options;
    bool mayStayUndecided = false;  // under a cap of positions
    int first = 0;                  // the boards tried: first to first + count - 1
    int count = 800;
};

void PrintTo(const SearchSetting& k, std::ostream* os) { *os << k.name; }

std::vector<SearchSetting> searchSettings() {
    std::vector<SearchSetting> settings;
    settings.push_back({"full", SolverOptions{}});
    settings.push_back({"plain", plain()});
    // A table of 64 keys forgets nearly everything: it may make the search
    // far longer (one of these boards then takes 280 million positions),
    // but it never gives another answer.
    SolverOptions tiny;
    tiny.tableBits = 6;
    tiny.nodeLimit = 2'000'000;
    // In four parts of 200 boards, side by side.
    for (int part = 0; part < 4; ++part)
        settings.push_back({"forgetful" + std::to_string(part + 1), tiny, true, 200 * part, 200});
    // Restarting after every few positions must not matter either.
    SolverOptions restless;
    restless.restartNodes = 2;
    restless.restartGrowth = 1.1;
    settings.push_back({"restarted", restless});
    // Nor a narrow beam from the first position on, taking turns with the
    // depth-first search all the way.
    SolverOptions narrow;
    narrow.beamAfter = 0;
    narrow.beamWidth = 2;
    narrow.beamMaxWidth = 8;
    settings.push_back({"beamFirst", narrow});
    // Nor the depth-first search on a thread of its own beside it.
    SolverOptions apart = narrow;
    apart.threads = 2;
    apart.dfsThreads = 1;
    settings.push_back({"sided", apart});
    // Nor two of them sharing one table with each other and the beam.
    SolverOptions pair = narrow;
    pair.threads = 3;
    pair.dfsThreads = 2;
    settings.push_back({"paired", pair});
    return settings;
}

class AgreesWithExhaustiveSearch : public ::testing::TestWithParam<SearchSetting> {};

TEST_P(AgreesWithExhaustiveSearch, OnSmallBoards) {
    const SearchSetting& k = GetParam();
    std::mt19937 rng(19);
    int wins = 0, losses = 0, decided = 0, boards = 0;
    // Kept across the boards: each search starts afresh in the same tables.
    SolverSearch search;
    for (int i = 0; i < k.first + k.count; ++i) {
        const int hex = i % 2;
        const Game g = i % 4 == 3 ? sparseBoard(rng, hex, i % 3 == 0 ? 7 : 6)
                                  : randomBoard(rng, hex, i % 3 == 0 ? 7 : 6, 3, 4);
        if (i < k.first) continue;
        const bool expected = solvableByRules(g);
        wins += expected;
        losses += !expected;
        ++boards;
        const SearchResult got = solveGame(search, g, k.options);
        if (k.mayStayUndecided && got == SearchResult::Undecided) continue;
        ++decided;
        EXPECT_EQ(got, expected ? SearchResult::Solvable : SearchResult::Unsolvable) << "board " << i;
        if (got == SearchResult::Solvable) {
            EXPECT_EQ(replay(g, solutionLine(search)), 1) << "board " << i;
        }
    }
    EXPECT_EQ(boards, k.count);
    // The boards hold both answers, and hardly a board stays undecided.
    EXPECT_GE(wins, k.count / 20);
    EXPECT_GT(losses, k.count * 3 / 80);
    EXPECT_GT(decided, k.count - k.count / 40);
}

INSTANTIATE_TEST_SUITE_P(Solver, AgreesWithExhaustiveSearch, ::testing::ValuesIn(searchSettings()),
                         [](const auto& info) { return info.param.name; });

// Boards of mixtures and at most one primary, where the colour groups cut
// fires, on its own and deep in the search.
TEST(Solver, AgreesWithExhaustiveSearchOnFewPrimaries) {
    SolverSearch full;
    std::mt19937 few(31);
    int fewWins = 0, fewLosses = 0;
    for (int i = 0; i < 400; ++i) {
        const Game g = fewPrimariesBoard(few, i % 2, i % 3 == 0 ? 7 : 6);
        const bool expected = solvableByRules(g);
        fewWins += expected;
        fewLosses += !expected;
        EXPECT_EQ(solveGame(full, g), expected ? SearchResult::Solvable : SearchResult::Unsolvable)
            << "board " << i << " of few primaries";
        if (expected) {
            EXPECT_EQ(replay(g, solutionLine(full)), 1) << "board " << i << " of few primaries";
        }
    }
    EXPECT_GT(fewWins, 10);
    EXPECT_GT(fewLosses, 10);
}

TEST(Solver, TheBeamBringsBigBoardsDownToOneTile) {
    struct Case {
        int board, colours, level;
        double timeOfDay;
    };
    // "2 Primary" on 104 tiles, "Rainbow" at level 3 on 82.
    for (const Case& k : {Case{1, 3, 1, 36001.0}, Case{4, 6, 3, 36004.0}}) {
        SCOPED_TRACE(std::to_string(k.colours) + " colours");
        const Game g = newGame(k.board, k.colours, k.level, k.timeOfDay);
        SolverOptions withBeam;
        withBeam.nodeLimit = 1'500'000;
        SolverSearch s;
        ASSERT_EQ(solveGame(s, g, withBeam), SearchResult::Solvable);
        EXPECT_EQ(replay(g, solutionLine(s)), 1);
        // The boards are chosen so that the win is the beam's: the
        // depth-first search alone does not find one on the same budget.
        SolverOptions alone = withBeam;
        alone.beamWidth = 0;
        EXPECT_EQ(solveGame(s, g, alone), SearchResult::Undecided);
    }
}

// Two searches that ended alike: verdict, positions counted, line of moves.
void expectSameSearch(const SolverSearch& a, const SolverSearch& b) {
    EXPECT_EQ(searchResult(a), searchResult(b));
    EXPECT_EQ(searchNodes(a), searchNodes(b));
    ASSERT_EQ(solutionLine(a).size(), solutionLine(b).size());
    for (size_t m = 0; m < solutionLine(b).size(); ++m) {
        EXPECT_EQ(solutionLine(a)[m].from, solutionLine(b)[m].from);
        EXPECT_EQ(solutionLine(a)[m].to, solutionLine(b)[m].to);
    }
}

TEST(Solver, SmallStepsGiveTheSameAnswerAsOneBigStep) {
    std::mt19937 rng(23);
    std::vector<Game> boards;
    for (int i = 0; i < 40; ++i) boards.push_back(randomBoard(rng, i % 2, 6, 4, 5));
    boards.push_back(newGame(8, 1, 1, 1234.5));
    boards.push_back(newGame(2, 3, 1, 36002.0));  // decided by the beam
    for (const Game& g : boards) {
        SolverOptions o;
        o.nodeLimit = 200000;
        SolverSearch big, small;
        startSearch(big, g, o);
        stepSearch(big, INT64_MAX);
        startSearch(small, g, o);
        int steps = 0;
        while (!searchFinished(small)) {
            stepSearch(small, 1 + steps % 7);
            ++steps;
            // What is known meanwhile is never a verdict it takes back.
            if (!searchFinished(small)) {
                EXPECT_EQ(searchResult(small), SearchResult::Undecided);
            }
        }
        expectSameSearch(small, big);
    }
}

// Threads share out the beam's work only in whole pieces that fit the
// step and the budget: any count of them finds what one finds, in as many
// positions, whatever the steps, also when the count changes between them.
TEST(Solver, ThreadsFindWhatOneFinds) {
    struct Case {
        Game game;
        int64_t limit;
    };
    const Case cases[] = {
        {newGame(2, 3, 1, 36002.0), 2'000'000},  // decided by the beam
        {newGame(1, 3, 1, 36001.0), 2'000'000},  // 104 tiles, decided by the beam
        // Undecided at the limit, which falls in different stages of the beam.
        {newGame(1, 6, 5, 36001.0), 300'000},
        {newGame(1, 6, 5, 36001.0), 123'457},
        {newGame(1, 6, 5, 36001.0), 250'001},
        {newGame(4, 6, 5, 36004.0), 199'999},
    };
    for (const Case& k : cases) {
        SolverOptions one;
        one.nodeLimit = k.limit;
        SolverSearch alone;
        solveGame(alone, k.game, one);
        SolverOptions many = one;
        many.threads = 4;
        SolverSearch shared;
        startSearch(shared, k.game, many);
        const int64_t steps[] = {100, 3000, 777, 50000, 65};
        for (int n = 0; !searchFinished(shared); ++n) stepSearch(shared, steps[n % 5]);
        expectSameSearch(shared, alone);
        // The threads changing from one step to the next, as the hint does.
        SolverSearch switching;
        startSearch(switching, k.game, one);
        for (int n = 0; !searchFinished(switching); ++n) {
            setSearchThreads(switching, n % 3 == 2 ? 1 : 2 + n % 4);
            stepSearch(switching, steps[n % 5]);
        }
        expectSameSearch(switching, alone);
        if (searchResult(alone) == SearchResult::Solvable) {
            EXPECT_EQ(replay(k.game, solutionLine(shared)), 1);
        } else {
            EXPECT_EQ(searchNodes(shared), k.limit);
        }
    }
}

// Depth-first threads beside the beam: whichever finds first, the verdict
// holds; a search started afresh or dropped while they run stops them.
TEST(Solver, DepthFirstThreadsBesideTheBeam) {
    SolverOptions o;
    o.threads = 3;
    o.dfsThreads = 2;
    o.nodeLimit = 2'000'000;
    const Game big = newGame(2, 3, 1, 36002.0);  // decided by the beam
    SolverSearch s;
    ASSERT_EQ(solveGame(s, big, o), SearchResult::Solvable);
    EXPECT_EQ(replay(big, solutionLine(s)), 1);
    EXPECT_GT(searchNodes(s), 0);
    // An unsolvable board the cuts do not see at once: the depth-first
    // threads prove it, the beam never could.
    std::mt19937 rng(29);
    int proved = 0;
    for (int i = 0; i < 200 && proved < 5; ++i) {
        const Game g = randomBoard(rng, i % 2, 6, 4, 5);
        if (hopelessCut(g) != Cut::None || legalMoves(g).empty() || solvableByRules(g)) continue;
        ASSERT_EQ(solveGame(s, g, o), SearchResult::Unsolvable) << "board " << i;
        ++proved;
    }
    EXPECT_EQ(proved, 5);
    // Started afresh in the middle of a long search, and then dropped.
    const Game hard = newGame(1, 6, 5, 36001.0);
    startSearch(s, hard, o);
    stepSearch(s, 5000);
    EXPECT_EQ(solveGame(s, drawnBoard({"0110"}, 1), o), SearchResult::Solvable);
    startSearch(s, hard, o);
    stepSearch(s, 5000);
    EXPECT_FALSE(searchFinished(s));
}

TEST(Solver, GivesUpAtItsBudget) {
    const Game g = newGame(1, 6, 5, 4321.0);  // 104 tiles: far beyond 5000 positions
    SolverOptions o;
    o.nodeLimit = 5000;
    SolverSearch s;
    startSearch(s, g, o);
    EXPECT_EQ(stepSearch(s, 1000), SearchResult::Undecided);
    EXPECT_FALSE(searchFinished(s));
    while (!searchFinished(s)) stepSearch(s, 1000);
    EXPECT_EQ(searchResult(s), SearchResult::Undecided);
    EXPECT_EQ(searchNodes(s), 5000);
    EXPECT_FALSE(hintMove(s));
    // Stepping a finished search changes nothing.
    EXPECT_EQ(stepSearch(s, 1000), SearchResult::Undecided);
    EXPECT_EQ(searchNodes(s), 5000);
}

TEST(Solver, LeavesTheGameAlone) {
    const Game g = drawnBoard({"01200"}, 1);
    Game copy = g;
    SolverSearch s;
    solveGame(s, copy);
    EXPECT_EQ(copy.board, g.board);
    EXPECT_EQ(copy.state.position.tileCount, g.state.position.tileCount);
}

}  // namespace
}  // namespace vorendal
