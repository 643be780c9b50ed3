// Game set-up: the new game's record and the random colouring.
#include <gtest/gtest.h>

#include <set>

#include "model/random.h"
#include "model/setup.h"
#include "model_fixtures.h"

namespace vorendal {
namespace {

using testing::expectTileListMatches;
using testing::forEachCell;
using testing::legalMoves;
using testing::newGame;

bool primary(int c) { return c == kRed || c == kYellow || c == kBlue; }

// The board as loaded, before colouring. Its cells hold position classes (9, 10 and 11 in the
// tests below), which colouring replaces, so tests keep this copy to look up the class of a
// coloured cell.
Board level(int n) {
    Board b;
    loadLevel(b, n);
    return b;
}

// Colours found on the tiles of the given position classes, over boards
// coloured at several times of day.
std::set<int> coloursOn(int board, int colours, int lvl, std::set<int> classes, int games = 12) {
    const Board tmpl = level(board);
    std::set<int> found;
    for (int i = 0; i < games; ++i) {
        // The time of day seeds the colouring, so each step of 37.5 gives another board. The
        // result is the union over all of them.
        const Game g = newGame(board, colours, lvl, 1000.0 + 37.5 * i);
        forEachCell(g.board, g.state.position.hexGrid, [&](Cell c, int code) {
            // Colouring leaves the cells where they are, so the template tells the class of the
            // same cell on the coloured board.
            if (classes.count(tmpl.at(c))) found.insert(code);
        });
    }
    return found;
}

// The codes on a built-in board coloured at level 1 with its colour shift
// set beforehand.
std::set<int> codesWithShift(int board, int colours, int shift, double timeOfDay) {
    Game g;
    setBuiltInBoard(g.state.setup, board);
    Random rng;
    prepareNewGame(g, colours, 1, rng);
    // Must come after prepareNewGame, which chooses a shift itself, and before colourBoard, which
    // uses it.
    g.state.setup.colourShift = shift;
    colourBoard(g, rng, timeOfDay);
    std::set<int> found;
    // Collects each code inside the row ranges, not just tiles, so comparing with an exact set
    // also shows that no cell was left empty.
    forEachCell(g.board, g.state.position.hexGrid, [&](Cell, int code) { found.insert(code); });
    return found;
}

const std::set<int> kPrimaries{kRed, kYellow, kBlue};
const std::set<int> kRainbow{1, 2, 3, 4, 5, 6};

// Each field is first given a value that a new game must replace, so a field that prepareNewGame
// forgets shows up. The colour limit is 7 only for the scheme with seven colours and 6 for the
// others.
TEST(NewGame, FillsTheRecordFromTheScheme) {
    struct Scheme {
        int colours, level, primaries, limit;
    };
    for (Scheme s : {Scheme{1, 1, 1, 6}, Scheme{3, 1, 2, 6}, Scheme{6, 3, 3, 6}, Scheme{7, 5, 3, 7}}) {
        Game g;
        setBuiltInBoard(g.state.setup, 16);
        // Wrong on purpose: board 16 uses the square grid, so preparing it must set this back to
        // 0.
        g.state.position.hexGrid = 1;
        g.state.progress.moveCount = 5;
        g.state.progress.gameOver = g.state.progress.solvedBefore = true;
        g.state.file.currentFileName = "OLD.TGM";
        // Blank records are enough here, as only the two counts are checked.
        recordMove(g.history, {});
        pushRedo(g.history, {});
        Random rng;
        prepareNewGame(g, s.colours, s.level, rng);
        EXPECT_EQ(g.board, level(16));
        EXPECT_EQ(g.state.position.hexGrid, 0);
        EXPECT_EQ(g.state.setup.gameColourCount, s.colours);
        EXPECT_EQ(g.state.setup.gameLevel, s.level);
        EXPECT_EQ(g.state.setup.primaryCount, s.primaries);
        EXPECT_EQ(g.state.position.colourLimit, s.limit);
        EXPECT_EQ(g.state.progress.moveCount, 0);
        EXPECT_EQ(g.history.historyCount, 0);
        EXPECT_EQ(g.history.redoCount, 0);
        EXPECT_FALSE(g.state.progress.gameOver);
        EXPECT_FALSE(g.state.progress.solvedBefore);
        EXPECT_EQ(g.state.file.currentFileName, "");
    }
}

TEST(NewGame, ColourShiftIsZeroTwoOrFour) {
    std::set<int> shifts;
    // One generator runs through all sixty games, so each game draws further along the sequence
    // and all three shifts have room to appear.
    Random rng;
    for (int i = 0; i < 60; ++i) {
        Game g;
        setBuiltInBoard(g.state.setup, 1);
        prepareNewGame(g, 3, 1, rng);
        shifts.insert(g.state.setup.colourShift);
    }
    EXPECT_EQ(shifts, (std::set<int>{0, 2, 4}));
}

// Preparing a custom board keeps its cells, including what a move left behind, while a built-in
// board is loaded again from its template.
TEST(NewGame, CustomBoardIsKeptAndBuiltInIsReloaded) {
    Game g = newGame(1, 6, 3, 2000.0);
    const auto moves = legalMoves(g);
    applyMove(g, moves[0].first, moves[0].second);
    const Board played = g.board;
    Random rng;

    setCustomBoard(g.state.setup);
    prepareNewGame(g, 6, 3, rng);
    EXPECT_EQ(g.board, played);

    setBuiltInBoard(g.state.setup, 1);
    prepareNewGame(g, 6, 3, rng);
    EXPECT_EQ(g.board, level(1));
}

TEST(Colouring, DefaultSchemeOnBoardOne) {
    for (int i = 0; i < 8; ++i) {
        const Game g = newGame(1, 6, 3, 30000.0 + i);
        EXPECT_EQ(g.state.position.tileCount, 104);
        expectTileListMatches(g);
        int corners = 0;
        const Board tmpl = level(1);
        forEachCell(g.board, 1, [&](Cell c, int code) {
            EXPECT_TRUE(code >= 1 && code <= 6) << c.col << "," << c.row << " holds " << code;
            // Class 9 marks the corners, which level 3 restricts to primaries. The count of 10
            // also proves that the check really ran.
            if (tmpl.at(c) == 9) {
                ++corners;
                EXPECT_TRUE(primary(code)) << "corner " << c.col << "," << c.row;
            }
        });
        EXPECT_EQ(corners, 10);
    }
    // The other two classes are free at this level, so over several games they show all six
    // colours.
    EXPECT_EQ(coloursOn(1, 6, 3, {10, 11}), kRainbow);
}

// The shift picks the primary: code 1 + shift gives 1, 3 or 5, which are red, yellow and blue.
TEST(Colouring, SingleIsOnePrimaryForTheWholeBoard) {
    for (int shift : {0, 2, 4})
        EXPECT_EQ(codesWithShift(16, 1, shift, 500.0), (std::set<int>{1 + shift}));
}

// The colours are three neighbouring codes starting at 1 + shift, wrapping from 6 to 1. Shift 4
// gives 5, 6 and then 1, so the last pair is blue and red with purple, and grey is never reached.
TEST(Colouring, TwoPrimaryIsTwoNeighboursAndTheirMixture) {
    const std::pair<int, std::set<int>> cases[] = {
        {0, {kRed, kOrange, kYellow}},
        {2, {kYellow, kGreen, kBlue}},
        {4, {kBlue, kPurple, kRed}},
    };
    for (const auto& [shift, colours] : cases)
        EXPECT_EQ(codesWithShift(1, 3, shift, 800.0), colours) << "shift " << shift;
}

// Each level frees one more class, from the insides outwards, until level 4 restricts none.
// Restricted classes must show exactly the three primaries.
TEST(Colouring, LevelsDecideWherePrimariesMustStand) {
    struct LevelRule {
        int level;
        std::set<int> primaryClasses, freeClasses;
    };
    const LevelRule rules[] = {
        {1, {9, 10, 11}, {}},
        {2, {9, 10}, {11}},
        {3, {9}, {10, 11}},
        {4, {}, {9, 10, 11}},
    };
    for (int colours : {6, 7}) {
        for (const LevelRule& r : rules) {
            SCOPED_TRACE(std::to_string(colours) + " colours, level " + std::to_string(r.level));
            if (!r.primaryClasses.empty()) {
                EXPECT_EQ(coloursOn(13, colours, r.level, r.primaryClasses), kPrimaries);
            }
            for (int k : r.freeClasses) {
                // Each free class is checked by itself, over 40 games instead of 12, so that a
                // class with few cells still has enough draws to show all three mixtures.
                const std::set<int> found = coloursOn(13, colours, r.level, {k}, 40);
                // Counting in a set gives 0 or 1, so a sum of 3 means that orange, green and
                // purple all appeared.
                EXPECT_EQ(found.count(kOrange) + found.count(kGreen) + found.count(kPurple), 3u) << "class " << k;
            }
        }
    }
}

TEST(Colouring, GreyOnlyWithSevenColours) {
    for (int lvl = 1; lvl <= 5; ++lvl) {
        EXPECT_EQ(coloursOn(1, 6, lvl, {9, 10, 11}).count(kGrey), 0u) << "level " << lvl;
        // Level 1 keeps all three classes to primaries, so grey cannot appear there even with
        // seven colours.
        EXPECT_EQ(coloursOn(1, 7, lvl, {9, 10, 11}).count(kGrey), lvl >= 2 ? 1u : 0u) << "level " << lvl;
    }
}

TEST(Colouring, HarderDrawsSomeOddColoursAgain) {
    // The second number is drawn on every level, so Hard and Harder colour
    // alike until Harder first draws again, which only an odd colour causes.
    int primariesHard = 0, primariesHarder = 0, tiles = 0;
    for (int i = 0; i < 20; ++i) {
        const double time = 12345.0 + i;
        // Both boards use the same time and so the same sequence of random numbers, which is what
        // makes them comparable cell by cell.
        const Game hard = newGame(16, 7, 4, time);
        const Game harder = newGame(16, 7, 5, time);
        bool apart = false;
        forEachCell(hard.board, 0, [&](Cell c, int code) {
            ++tiles;
            primariesHard += primary(code);
            primariesHarder += primary(harder.board.at(c));
            // Only the first difference tells anything. After an extra draw the two sequences are
            // out of step, and later cells may differ for any reason.
            if (!apart && harder.board.at(c) != code) {
                apart = true;
                EXPECT_EQ(code % 2, 1) << "first difference at " << c.col << "," << c.row;
            }
        });
    }
    // Primaries come out 3/7 of the time on Hard, 3/7 * (0.6 + 0.4 * 3/7) on Harder.
    EXPECT_NEAR(static_cast<double>(primariesHard) / tiles, 3.0 / 7, 0.04);
    // The expected shares are about 0.429 and 0.331. With a margin of 0.04 the accepted ranges do
    // not overlap, so the test can tell the two levels apart.
    EXPECT_NEAR(static_cast<double>(primariesHarder) / tiles, 3.0 / 7 * (0.6 + 0.4 * 3 / 7), 0.04);
}

TEST(Colouring, ReseedsFromTheTimeOfDay) {
    Game a = newGame(20, 6, 4, 4321.5);
    Game b;
    setBuiltInBoard(b.state.setup, 20);
    Random used;
    // Puts this generator in a different state from the fresh one behind `a`. The boards can match
    // only if colourBoard seeds it again from the time.
    for (int i = 0; i < 17; ++i) nextReal(used);
    prepareNewGame(b, 6, 4, used);
    colourBoard(b, used, 4321.5);
    EXPECT_EQ(a.board, b.board);
    EXPECT_NE(newGame(20, 6, 4, 4321.6).board, a.board);
}

TEST(Colouring, NewOnAPlayedCustomBoardRefillsItsOutline) {
    Game g = newGame(1, 6, 2, 6000.0);
    for (int i = 0; i < 10; ++i) {
        const auto moves = legalMoves(g);
        ASSERT_FALSE(moves.empty());
        applyMove(g, moves[0].first, moves[0].second);
    }
    // Makes sure the moves really left holes, otherwise the refill below would prove nothing.
    ASSERT_LT(g.state.position.tileCount, 104);
    setCustomBoard(g.state.setup);
    Random rng;
    // Keeps the played board with its holes; it is colourBoard that then fills each cell again,
    // bringing the count back to 104.
    prepareNewGame(g, 6, 2, rng);
    colourBoard(g, rng, 6001.0);
    EXPECT_EQ(g.state.position.tileCount, 104);
    expectTileListMatches(g);
    // The classes come from the outline, as on the template.
    const Board tmpl = level(1);
    forEachCell(g.board, 1, [&](Cell c, int code) {
        // At level 2 class 11 is the only free one, so all other cells must hold primaries.
        if (tmpl.at(c) != 11) {
            EXPECT_TRUE(primary(code)) << c.col << "," << c.row;
        }
    });
}

TEST(Colouring, CustomTemplateColoursLikeABuiltInBoard) {
    Game g;
    loadLevel(g.board, 8);
    setCustomBoard(g.state.setup);
    // Set by hand because loadLevel is given only the board and cannot record which grid it
    // belongs to.
    g.state.position.hexGrid = 1;
    Random rng;
    prepareNewGame(g, 6, 1, rng);
    colourBoard(g, rng, 77.0);
    EXPECT_EQ(g.state.position.tileCount, 37);
    forEachCell(g.board, 1, [&](Cell c, int code) {
        // A row's range may span places that are no cell, and these keep their code through
        // colouring.
        if (code != kNoCell) {
            EXPECT_TRUE(primary(code)) << c.col << "," << c.row;
        }
    });
}

TEST(RandomSource, UniformRealsBelowOne) {
    Random r;
    seedRandom(r, 45296.25);
    double low = 1, high = 0;
    for (int i = 0; i < 100000; ++i) {
        const double u = nextReal(r);
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        low = std::min(low, u);
        high = std::max(high, u);
    }
    // With 100000 uniform draws, missing either end by a thousandth is practically impossible, and
    // the fixed seed makes the outcome the same on each run.
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);

    Random again;
    seedRandom(again, 45296.25);
    Random other;
    seedRandom(other, 45296.30);
    // Seeding must replace the whole state: after 100000 draws this generator has to start again
    // exactly like a fresh one, while a seed only 0.05 away must start differently.
    seedRandom(r, 45296.25);
    const double first = nextReal(r);
    EXPECT_EQ(nextReal(again), first);
    EXPECT_NE(nextReal(other), first);
}

}  // namespace
}  // namespace vorendal
