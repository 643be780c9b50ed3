// The playing-time clock: start, tick, stall, resume and restore.
#include "model/clock.h"

#include <cmath>

namespace vorendal {

namespace {

constexpr float kDay = 86400.0f;

double sinceStart(const GameClock& c, float until) {
    double e = static_cast<double>(until) - static_cast<double>(c.startTime);
    if (e < 0) e += kDay;  // the clock passed midnight
    return e;
}

}  // namespace

void startClock(GameClock& c, float now) { c.startTime = c.clockTime = c.lastMoveTime = now; }

bool tickClock(GameState& s, float now) {
    if (!s.progress.gameOver) s.clock.clockTime = now;
    return s.clock.clockTime != s.clock.shownTime;
}

void noteMoveTime(GameClock& c, float now) { c.lastMoveTime = now; }

void stallClock(GameClock& c) {
    c.clockTime = c.lastMoveTime;
    // A move before midnight, once the start has gone back a day, lies on
    // that day too: the playing time stays under a day.
    if (static_cast<double>(c.clockTime) - static_cast<double>(c.startTime) >= kDay) c.clockTime -= kDay;
}

void resumeClock(GameClock& c, float now) {
    c.startTime += now - c.clockTime;
    // The clock reads now from here on, whether or not an idle pass comes
    // before the game ends again.
    c.clockTime = now;
}

void restoreClock(GameClock& c, float now, float elapsed) {
    c.clockTime = now;
    c.startTime = now - elapsed;
    c.lastMoveTime = now;
}

void clearClock(GameClock& c) { c.startTime = c.clockTime = 0; }

double readClock(GameClock& c) {
    if (c.clockTime < c.startTime) c.startTime -= kDay;
    c.shownTime = c.clockTime;
    return static_cast<double>(c.clockTime) - static_cast<double>(c.startTime);
}

double playingTime(const GameClock& c) { return sinceStart(c, c.clockTime); }

double playingTimeAt(const GameState& s, float now) {
    return sinceStart(s.clock, !s.progress.gameOver ? now : s.clock.clockTime);
}

double shownPlayingTime(const GameClock& c) {
    return static_cast<double>(c.shownTime) - static_cast<double>(c.startTime);
}

double nextClockSecond(const GameClock& c) {
    const double shown = std::floor(static_cast<double>(c.clockTime) - c.startTime);
    return static_cast<double>(c.startTime) + shown + 1;
}

}  // namespace vorendal
