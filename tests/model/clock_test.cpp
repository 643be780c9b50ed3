// The playing-time clock: start, tick, stall, resume, restore, and the
// times read from it.
#include <gtest/gtest.h>

#include "model/clock.h"

namespace vorendal {
namespace {

// Times are seconds of the day held as floats, so they fall back to 0 after 86400. The fields not
// set here keep their defaults, and a test that depends on the shown time or the latest move sets
// it itself.
GameState clockAt(float start, float clock, int gameOver = 0) {
    GameState s;
    s.clock.startTime = start;
    s.clock.clockTime = clock;
    s.progress.gameOver = gameOver;
    return s;
}

// The stale values 10 and 900 must all be replaced. The latest move is set to the start as well,
// so a game that is stuck before its first move can fall back to that time and show 0.
TEST(Clock, StartsAtZeroAsIfAMoveWasJustMade) {
    GameState s = clockAt(10, 900);
    s.clock.shownTime = 900;
    startClock(s.clock, 5000.5f);
    EXPECT_FLOAT_EQ(s.clock.startTime, 5000.5f);
    EXPECT_FLOAT_EQ(s.clock.clockTime, 5000.5f);
    EXPECT_FLOAT_EQ(s.clock.lastMoveTime, 5000.5f);
    EXPECT_DOUBLE_EQ(readClock(s.clock), 0);
}

// A tick copies the time of day into the clock unless the game is over, then reports whether the
// clock differs from the reading last shown. The last case shows why the two steps are separate:
// the clock stands at 100, but 90 is on display, so the field still needs drawing.
TEST(Clock, TickFollowsTheTimeOfDayWhileTheGameRuns) {
    struct Case {
        const char* what;
        int gameOver;
        float shown;
        float now;
        float clockAfter;
        bool behind;  // the time field has to show it
    } cases[] = {
        {"running, a new reading", 0, 100, 101.5f, 101.5f, true},
        {"running, the reading already shown", 0, 101.5f, 101.5f, 101.5f, false},
        {"over, the clock stands", 1, 100, 300, 100, false},
        {"over, a stand not yet shown", 1, 90, 300, 100, true},
    };
    for (const Case& c : cases) {
        GameState s = clockAt(50, 100, c.gameOver);
        s.clock.shownTime = c.shown;
        EXPECT_EQ(tickClock(s, c.now), c.behind) << c.what;
        EXPECT_FLOAT_EQ(s.clock.clockTime, c.clockAfter) << c.what;
        EXPECT_FLOAT_EQ(s.clock.startTime, 50) << c.what;
        EXPECT_EQ(s.progress.gameOver, c.gameOver) << c.what;
    }
}

// When the clock reads less than the start, midnight has passed and readClock moves the start back
// a day: 86390 - 86400 = -10, and 15 - (-10) gives 25. The moved start is stored, so a second
// reading finds -10 below 15 and does not move it again. Reading also records the clock as shown.
TEST(Clock, ReadingForTheTimeFieldCrossesMidnight) {
    struct Case {
        const char* what;
        float start, clock;
        double shown;
        float startAfter;
    } cases[] = {
        {"at the start", 4000, 4000, 0, 4000},
        {"a minute and a half", 4000, 4090.5f, 90.5, 4000},
        {"started at 23:59:50, read at 0:00:15", 86390, 15, 25, -10},
        {"started a second before midnight, read at midnight", 86399, 0, 1, -1},
        {"a start already moved back", -10, 15, 25, -10},
    };
    for (const Case& c : cases) {
        GameState s = clockAt(c.start, c.clock);
        EXPECT_DOUBLE_EQ(readClock(s.clock), c.shown) << c.what;
        EXPECT_FLOAT_EQ(s.clock.startTime, c.startAfter) << c.what;
        EXPECT_FLOAT_EQ(s.clock.shownTime, c.clock) << c.what;
    }
}

// These functions work out the day's wrap without storing it: 20 - 86390 + 86400 = 30, with the
// start left at 86390. Once the game is over, the time passed in is disregarded; in the last case,
// counting on to 100 would give 500 instead of 300.
TEST(Clock, PlayingTimeLeavesTheRecordAlone) {
    struct Case {
        const char* what;
        float start, clock;
        int gameOver;
        float now;
        double upToClock, atNow;
    } cases[] = {
        {"running", 1000, 1083.5f, 0, 1090, 83.5, 90},
        {"over: the clock's stand", 1000, 1083.5f, 1, 1090, 83.5, 83.5},
        {"past midnight, not yet read", 86390, 20, 0, 25, 30, 35},
        {"over before midnight, now after", 86000, 86300, 1, 100, 300, 300},
    };
    for (const Case& c : cases) {
        const GameState s = clockAt(c.start, c.clock, c.gameOver);
        EXPECT_DOUBLE_EQ(playingTime(s.clock), c.upToClock) << c.what;
        EXPECT_DOUBLE_EQ(playingTimeAt(s, c.now), c.atNow) << c.what;
    }
}

// Subtracts the start from the reading last shown, not from the current clock, so a tick to 4200
// does not alter the 100.5. No midnight correction takes place here: 10 - 4000 stays -3990.
TEST(Clock, TheTimeLastShown) {
    GameState s = clockAt(4000, 4100.5f);
    readClock(s.clock);
    tickClock(s, 4200);
    EXPECT_DOUBLE_EQ(shownPlayingTime(s.clock), 100.5) << "not the reading since";
    s.clock.shownTime = 10;
    EXPECT_DOUBLE_EQ(shownPlayingTime(s.clock), -3990) << "no day counted";
}

// Sets the clock back to the latest move, so that the wait until the game was found stuck is not
// counted. The move must be on the same day scale as the start. With the start at -400, a move at
// 86300 becomes -100 and gives 300; left as it was, it would give 86700. The last case has the
// same move and reading, but its start has not moved, so the move stays at 86300.
TEST(Clock, StuckGameFallsBackToTheLatestMove) {
    struct Case {
        const char* what;
        float start, lastMove, clock;
        float clockAfter;
        double shown;
    } cases[] = {
        {"the count completes a moment after the move", 500, 560, 560.75f, 560, 60},
        {"no tile could move from the start", 700, 700, 700.5f, 700, 0},
        // Started at 86000, the clock read past midnight: the start stands
        // a day back, the move before midnight goes with it.
        {"the move before midnight, the start moved back", -400, 86300, 100, -100, 300},
        {"the move after midnight, the start moved back", -400, 100, 100.5f, 100, 500},
        {"midnight passed, the start not yet moved back", 86000, 86300, 100, 86300, 300},
    };
    for (const Case& c : cases) {
        GameState s = clockAt(c.start, c.clock);
        s.clock.lastMoveTime = c.lastMove;
        stallClock(s.clock);
        EXPECT_FLOAT_EQ(s.clock.clockTime, c.clockAfter) << c.what;
        // Checked before readClock, which may move the stored start; the two must agree on the
        // time either way.
        EXPECT_DOUBLE_EQ(playingTime(s.clock), c.shown) << c.what;
        EXPECT_DOUBLE_EQ(readClock(s.clock), c.shown) << c.what;
    }
}

// Shifts the start by the length of the pause: stopped at 100 and resumed at 130, a start of 40
// becomes 70, and the 60 seconds played are kept. Across midnight the start becomes 100 - 300 =
// -200. The time of the latest move stays untouched.
TEST(Clock, ResumeGoesOnFromTheStandWithoutThePause) {
    struct Case {
        const char* what;
        float start, clock, resumedAt;
        float startAfter;
    } cases[] = {
        {"stopped at 60 s, resumed 30 s later", 40, 100, 130, 70},
        {"resumed at once", 40, 100, 100, 40},
        {"stopped before midnight, resumed after", 86000, 86300, 100, -200},
    };
    for (const Case& c : cases) {
        GameState s = clockAt(c.start, c.clock, 1);
        s.clock.lastMoveTime = 77;
        resumeClock(s.clock, c.resumedAt);
        EXPECT_FLOAT_EQ(s.clock.startTime, c.startAfter) << c.what;
        EXPECT_FLOAT_EQ(s.clock.lastMoveTime, 77) << c.what;
        s.progress.gameOver = false;
        // Read before any tick, it stands where it stopped.
        EXPECT_DOUBLE_EQ(playingTime(s.clock), playingTime(clockAt(c.start, c.clock).clock)) << c.what;
        // Two seconds after resuming, the reading must be exactly two seconds more, which shows
        // that none of the pause has leaked in.
        tickClock(s, c.resumedAt + 2);
        EXPECT_DOUBLE_EQ(readClock(s.clock), playingTime(clockAt(c.start, c.clock).clock) + 2) << c.what;
    }
}

// The start is worked out backwards as now minus the time played: 5000 - 83 = 4917. Just after
// midnight this goes negative, 30 - 83 = -53, which already stands for the day before, so the
// reading that follows must not take off another day.
TEST(Clock, RestoreRunsOnFromTheTimeKept) {
    struct Case {
        const char* what;
        float now, elapsed;
        float start;
    } cases[] = {
        {"a game kept at 1:23", 5000, 83, 4917},
        {"opened just after midnight", 30, 83, -53},
        {"kept to the millisecond", 5000, 83.25f, 4916.75f},
    };
    for (const Case& c : cases) {
        GameState s = clockAt(1, 2, 0);
        s.clock.lastMoveTime = 3;
        restoreClock(s.clock, c.now, c.elapsed);
        EXPECT_FLOAT_EQ(s.clock.clockTime, c.now) << c.what;
        EXPECT_FLOAT_EQ(s.clock.startTime, c.start) << c.what;
        EXPECT_FLOAT_EQ(s.clock.lastMoveTime, c.now) << c.what;
        EXPECT_DOUBLE_EQ(readClock(s.clock), c.elapsed) << c.what;
        EXPECT_FLOAT_EQ(s.clock.startTime, c.start) << c.what << ": no day moved";
    }
}

// Start and clock go to zero, while the time of the latest move is left as it was.
TEST(Clock, TheEditorHasNone) {
    GameState s = clockAt(4000, 4100);
    s.clock.lastMoveTime = 4050;
    clearClock(s.clock);
    EXPECT_EQ(s.clock.startTime, 0);
    EXPECT_EQ(s.clock.clockTime, 0);
    EXPECT_FLOAT_EQ(s.clock.lastMoveTime, 4050);
}

TEST(Clock, NextSecondOfTheTimeField) {
    struct Case {
        float start, clock;
        double next;
    } cases[] = {
        {100.25f, 105.5f, 106.25},
        {100, 105, 106},
        {100, 100, 101},
        {-10, 15, 16},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(nextClockSecond(clockAt(c.start, c.clock).clock), c.next) << c.start << " " << c.clock;
}

// Runs the calls in the order a game makes them. The move at 570 makes the stalled clock read 70
// although a tick had reached 571. Resuming at 1000 puts the start at 930, so the tick at 1001
// reads 71.
TEST(Clock, AGameFromStartToStuckAndBack) {
    GameState s;
    startClock(s.clock, 500);
    EXPECT_TRUE(tickClock(s, 540.5f));
    EXPECT_DOUBLE_EQ(readClock(s.clock), 40.5);
    EXPECT_FALSE(tickClock(s, 540.5f));
    noteMoveTime(s.clock, 570);
    tickClock(s, 571);
    stallClock(s.clock);
    s.progress.gameOver = true;
    // This reading also marks 570 as shown, which is why the tick that follows has nothing new to
    // report.
    EXPECT_DOUBLE_EQ(readClock(s.clock), 70);
    EXPECT_FALSE(tickClock(s, 900)) << "a stuck game's clock stands";
    resumeClock(s.clock, 1000);
    s.progress.gameOver = false;
    EXPECT_TRUE(tickClock(s, 1001));
    EXPECT_DOUBLE_EQ(readClock(s.clock), 71);
}

}  // namespace
}  // namespace vorendal
