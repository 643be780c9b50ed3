// Names of levels and schemes, and the numbers derived from a scheme.
#include <gtest/gtest.h>

#include "model/game.h"

namespace vorendal {
namespace {

// Levels and schemes share one table. Levels sit at their own number, 1 to 5, and schemes six
// entries further on: scheme 1 at 7, scheme 3 at 9, scheme 7 at 13. Moving an entry would shift
// what both lookups return.
TEST(NameTable, HoldsLevelAndSchemeNames) {
    const char* expected[14] = {"",       "Easier", "Easy",      "Normal", "Hard", "Harder",  "",
                                "Single", "",       "2 Primary", "",       "",     "Rainbow", "Gray, too"};
    for (int e = 1; e <= 13; ++e) {
        EXPECT_EQ(nameTable(e), expected[e]) << "entry " << e;
    }
    EXPECT_EQ(nameTable(0), "");
    EXPECT_EQ(nameTable(14), "");
}

TEST(NameTable, LevelAndSchemeNamesAreLookups) {
    EXPECT_EQ(levelName(3), "Normal");
    EXPECT_EQ(schemeName(1), "Single");
    EXPECT_EQ(schemeName(3), "2 Primary");
    EXPECT_EQ(schemeName(6), "Rainbow");
    EXPECT_EQ(schemeName(7), "Gray, too");
}

// A board number above 0 goes with a built-in board; custom and none both carry 0. A saved 0 is
// therefore read back as custom, never as none.
TEST(GameSetup, TheBoardsKindAndNumberGoTogether) {
    GameSetup s;
    EXPECT_EQ(s.boardKind, BoardKind::none) << "no game before the first";
    struct Case {
        const char* what;
        void (*set)(GameSetup&);
        BoardKind kind;
        int number;
    } cases[] = {
        {"built-in 17", [](GameSetup& g) { setBuiltInBoard(g, 17); }, BoardKind::builtIn, 17},
        {"custom", [](GameSetup& g) { setCustomBoard(g); }, BoardKind::custom, 0},
        {"none", [](GameSetup& g) { setNoBoard(g); }, BoardKind::none, 0},
        {"saved 0", [](GameSetup& g) { setBoardAsSaved(g, 0); }, BoardKind::custom, 0},
        {"saved 30", [](GameSetup& g) { setBoardAsSaved(g, 30); }, BoardKind::builtIn, 30},
    };
    for (const Case& c : cases) {
        setBuiltInBoard(s, 5);  // each from another board
        // Makes the board before the call differ in kind from the one expected, so a setter that
        // changed the number alone would fail.
        if (c.kind == BoardKind::builtIn) setCustomBoard(s);
        c.set(s);
        EXPECT_EQ(s.boardKind, c.kind) << c.what;
        EXPECT_EQ(s.boardNumber, c.number) << c.what;
    }
}

// A scheme's number is not its count of primaries: 3 has two, while 6 and 7 both have three.
TEST(SchemeNumbers, PrimaryCount) {
    EXPECT_EQ(primaryCountFor(1), 1);
    EXPECT_EQ(primaryCountFor(3), 2);
    EXPECT_EQ(primaryCountFor(6), 3);
    EXPECT_EQ(primaryCountFor(7), 3);
}

TEST(SchemeNumbers, ScoreSlotsAreTwelveDistinctCategories) {
    // Single and 2 Primary have one slot each; the rich schemes one per level.
    EXPECT_EQ(scoreSlotFor(1, 1), 0);
    EXPECT_EQ(scoreSlotFor(3, 1), 1);
    EXPECT_EQ(scoreSlotFor(3, 5), 1) << "the level does not split the small schemes";
    // Slots 0 and 1 are taken, so scheme 6 fills 2 to 6 and scheme 7 fills 7 to 11. Level 3 of
    // scheme 6 is 2 + 2 = 4.
    int slot = 2;
    for (int n : {6, 7})
        for (int level = 1; level <= 5; ++level) {
            EXPECT_EQ(scoreSlotFor(n, level), slot++) << n << "/" << level;
        }
    EXPECT_EQ(scoreSlotFor(6, 3), 4);
    EXPECT_EQ(scoreSlotFor(7, 5), 11);
}

// The slot is (scheme - 1) / 2, rounded. Rounding halves away from zero would give 1 and -1 here.
TEST(SchemeNumbers, SmallSchemeSlotRoundsHalvesToEven) {
    EXPECT_EQ(scoreSlotFor(2, 1), 0);  // 0.5
    EXPECT_EQ(scoreSlotFor(0, 1), 0);  // -0.5
}

}  // namespace
}  // namespace vorendal
