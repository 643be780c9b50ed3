// The game the browser page keeps: what is kept, the record read back and
// taken up again as it was, and which kept game a new page offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kept_game.h"
#include "model/clock.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

using testing::expectSameGame;
using testing::gameWithHistory;
using testing::newGame;

// Board 1 with three moves made and one taken back, under a name, its
// clock started 83.25 s before t.
Game gameUnderWay(float t, int changed) {
    Game g = gameWithHistory(3, 1);
    g.state.file.gameChanged = changed;
    g.state.file.currentFileName = "MINE.TGM";
    // Quarters of a second are exact in a float of this size, so nothing is rounded on the way.
    // With t = 30000 the clock starts at 29916.75, and the record must then give back 83250
    // milliseconds to the digit.
    g.state.clock.startTime = t - 83.25f;
    g.state.clock.clockTime = t;
    return g;
}

// A game is kept when it has moves made and is not over; neither is enough alone. worthKeeping and
// keptText are asked separately and must agree, an empty text being the sign that there was
// nothing to keep.
TEST(KeptGame, OnlyAGameUnderWayIsKept) {
    struct Case {
        const char* what;
        int moves;
        int gameOver;
        bool kept;
    } cases[] = {
        {"not begun", 0, 0, false},
        {"under way", 2, 0, true},
        {"finished", 2, 1, false},
        {"finished without a move", 0, 1, false},
    };
    const float t = 1000.0f;
    for (const Case& c : cases) {
        Game g = newGame(1, 6, 3, 500.0);
        testing::playFirstJumps(g, c.moves);
        ASSERT_EQ(g.state.progress.moveCount, c.moves) << c.what;
        // Set by hand, after the jumps, so that a finished game needs no playing to its end.
        g.state.progress.gameOver = c.gameOver;
        EXPECT_EQ(worthKeeping(g.state.progress), c.kept) << c.what;
        const std::string text = keptText(g, t);
        EXPECT_EQ(text.empty(), !c.kept) << c.what;
        if (c.kept) {
            EXPECT_TRUE(readKept(text, Preferences{}).has_value()) << c.what;
        }
    }
}

TEST(KeptGame, TakenBackAsItWas) {
    for (const int changed : {0, 1}) {
        const std::string where = "changed " + std::to_string(changed);
        const float t = 30000.0f;
        const Game played = gameUnderWay(t, changed);
        const std::optional<KeptGame> kept = readKept(keptText(played, t), Preferences{});
        ASSERT_TRUE(kept.has_value()) << where;
        EXPECT_EQ(kept->milliseconds, 83250) << where;
        EXPECT_EQ(kept->changed, changed) << where;
        EXPECT_EQ(kept->fileName, "MINE.TGM") << where;

        // Taken back later, into a game that was something else.
        Game back = newGame(7, 1, 5, 100.0);
        // The flag starts out opposite to the kept one, so the check below cannot pass on a value
        // that was simply left standing.
        back.state.file.gameChanged = 1 - changed;
        // Far from the 30000 the game was kept at, so the start must be reckoned anew: 50000 -
        // 83.25 = 49916.75. The old start of 29916.75 would show 20083.25 s of play.
        const float later = 50000.0f;
        takeBackKept(back, *kept, later);
        expectSameGame(back, played, where);
        EXPECT_EQ(back.state.file.gameChanged, changed) << where;
        EXPECT_EQ(back.state.file.currentFileName, "MINE.TGM") << where;
        EXPECT_EQ(back.state.setup.scoreSlot,
                  scoreSlotFor(played.state.setup.gameColourCount, played.state.setup.gameLevel))
            << where;
        // The clock goes on from where it stood.
        EXPECT_NEAR(playingTimeAt(back.state, later), 83.25, 0.01) << where;
        // Five seconds on, the time must have grown by five, which shows that the clock runs and
        // was not just set to a fixed value.
        EXPECT_NEAR(playingTimeAt(back.state, later + 5), 88.25, 0.01) << where;
    }
}

TEST(KeptGame, ABrokenRecordIsNoGame) {
    const float t = 30000.0f;
    const std::string good = keptText(gameUnderWay(t, 1), t);
    // The whole record has to be readable first, or every refusal below could come from the record
    // itself and not from the damage done to it.
    ASSERT_TRUE(readKept(good, Preferences{}).has_value());
    // These are offsets, not texts: line is where the second line starts and game where the third
    // does. The second line holds time, changed flag and file name, so a case can replace it alone
    // and keep what stands on either side.
    const size_t line = good.find('\n') + 1;
    const size_t game = good.find('\n', line) + 1;
    // "Vorendal kept game 1" has 20 characters. The third case therefore changes only the last
    // digit, and the fourth only puts a space in place of the character that follows it.
    const std::string cases[] = {
        "",
        "Vorendal kept game 1",
        "Vorendal kept game 2" + good.substr(20),
        "Vorendal kept game 1 " + good.substr(21),
        good.substr(0, line),                                   // no game
        good.substr(0, line) + "-5 1 MINE.TGM\n" + good.substr(game),   // time below 0
        good.substr(0, line) + "x 1 MINE.TGM\n" + good.substr(game),
        good.substr(0, line) + "83250 MINE.TGM\n" + good.substr(game),  // no changed flag
        good.substr(0, line) + "83250\n" + good.substr(game),
        good.substr(0, good.size() - 10),                        // the game cut short
        good.substr(0, game) + "no game\r\n",
    };
    for (const std::string& text : cases) EXPECT_FALSE(readKept(text, Preferences{}).has_value()) << text.substr(0, 60);
}

TEST(KeptGame, TheListThePageGives) {
    // A line is an id, a time and a held flag of 0 or 1. The lines refused have no fields, a time
    // below 0, a flag of 2 and a flag with a letter after it. Each is dropped alone, for "pqr"
    // behind them is still read, though no line end closes it.
    const std::vector<KeptEntry> entries =
        readKeptList("abc 1700000000123 0\n"
                     " 0 0\n"            // an older page's record: no id
                     "def 1700000000999 1\n"
                     "broken\n"
                     "ghi -3 0\n"
                     "jkl 12 2\n"
                     "mno 12 1x\n"
                     "pqr 5 1");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].id, "abc");
    EXPECT_EQ(entries[0].keptAt, 1700000000123LL);
    EXPECT_FALSE(entries[0].held);
    EXPECT_EQ(entries[1].id, "");
    EXPECT_EQ(entries[1].keptAt, 0);
    EXPECT_EQ(entries[2].id, "def");
    EXPECT_TRUE(entries[2].held);
    EXPECT_EQ(entries[3].id, "pqr");
    EXPECT_TRUE(entries[3].held);
    EXPECT_TRUE(readKeptList("").empty());
}

TEST(KeptGame, ANewPageOffersTheMostRecentThatNoOpenPageHolds) {
    // The expected id is a pointer because an empty id is a real answer, that of an older page's
    // record; only nullptr can say that nothing is offered.
    struct Case {
        const char* what;
        std::vector<KeptEntry> entries;
        const char* offered;  // nullptr: none
    } cases[] = {
        {"none kept", {}, nullptr},
        {"one", {{"a", 10, false}}, "a"},
        {"the most recent", {{"a", 10, false}, {"b", 30, false}, {"c", 20, false}}, "b"},
        {"the most recent one held by an open page is passed over",
         {{"a", 10, false}, {"b", 30, true}, {"c", 20, false}}, "c"},
        {"every one held", {{"a", 10, true}, {"b", 30, true}}, nullptr},
        {"an older page's record comes last", {{"", 0, false}, {"a", 10, false}}, "a"},
        {"an older page's record, alone", {{"a", 10, true}, {"", 0, false}}, ""},
    };
    for (const Case& c : cases) {
        const std::optional<KeptEntry> e = keptToOffer(c.entries);
        // Nothing offered ends the case here, before the id of an empty optional could be read.
        if (!c.offered) {
            EXPECT_FALSE(e.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(e.has_value()) << c.what;
        EXPECT_EQ(e->id, c.offered) << c.what;
    }
}

}  // namespace
}  // namespace vorendal
