// The playing-time clock: start, tick, stall, resume and restore.
#include "model/clock.h"

#include <cmath>

namespace vorendal {

namespace {

constexpr float kDay = 86400.0f;

double sinceStart(const GameState& s, float until) {
    double e = static_cast<double>(until) - static_cast<double>(s.startTime);
    if (e < 0) e += kDay;  // the clock passed midnight
    return e;
}

}  // namespace

void startClock(GameState& s, float now) { s.startTime = s.clockTime = s.lastMoveTime = now; }

bool tickClock(GameState& s, float now) {
    if (s.gameOver == 0) s.clockTime = now;
    return s.clockTime != s.shownTime;
}

void noteMoveTime(GameState& s, float now) { s.lastMoveTime = now; }

void stallClock(GameState& s) {
    s.clockTime = s.lastMoveTime;
    // A move before midnight, once the start has gone back a day, lies on
    // that day too: the playing time stays under a day.
    if (static_cast<double>(s.clockTime) - static_cast<double>(s.startTime) >= kDay) s.clockTime -= kDay;
}

void resumeClock(GameState& s, float now) {
    s.startTime += now - s.clockTime;
    // The clock reads now from here on, whether or not an idle pass comes
    // before the game ends again.
    s.clockTime = now;
}

void restoreClock(GameState& s, float now, float elapsed) {
    s.clockTime = now;
    s.startTime = now - elapsed;
    s.lastMoveTime = now;
}

void clearClock(GameState& s) { s.startTime = s.clockTime = 0; }

double readClock(GameState& s) {
    if (s.clockTime < s.startTime) s.startTime -= kDay;
    s.shownTime = s.clockTime;
    return static_cast<double>(s.clockTime) - static_cast<double>(s.startTime);
}

double playingTime(const GameState& s) { return sinceStart(s, s.clockTime); }

double playingTimeAt(const GameState& s, float now) {
    return sinceStart(s, s.gameOver == 0 ? now : s.clockTime);
}

double shownPlayingTime(const GameState& s) {
    return static_cast<double>(s.shownTime) - static_cast<double>(s.startTime);
}

double nextClockSecond(const GameState& s) {
    const double shown = std::floor(static_cast<double>(s.clockTime) - s.startTime);
    return static_cast<double>(s.startTime) + shown + 1;
}

}  // namespace vorendal
