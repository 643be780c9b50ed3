// The playing-time clock of a game. Its four times are times of day in
// seconds since midnight, kept in the game record's clock:
//   startTime     when the playing time began; moved over a pause and
//                 back a day once the clock has passed midnight
//   clockTime     the time of day the time field refers to; it follows
//                 the time of day while the game runs and stands still
//                 once the game is over
//   shownTime     the clockTime the time field last showed
//   lastMoveTime  the time of the latest move
// Whether the game is over is the game's own flag (progress.gameOver); the
// functions that take the whole record read it and leave it alone.
// Nothing here draws.
#pragma once

#include "model/game.h"

namespace vorendal {

// A new game: the playing time starts at 0:00 now, as if a move had just
// been made.
void startClock(GameClock& c, float now);

// An idle pass: while the game runs the clock reads now. True when it
// reads other than the time field last showed.
bool tickClock(GameState& s, float now);

// A move made now: the time a stuck game's clock falls back to.
void noteMoveTime(GameClock& c, float now);

// A stuck game: the playing time is cut back to the latest move, on the
// start's day when the start has gone back a day over midnight.
void stallClock(GameClock& c);

// A finished game taken up again (an undo): the clock goes on from the
// time it stood at, the pause not counted, and reads now.
void resumeClock(GameClock& c, float now);

// A game brought back (opened from a file, or kept): the clock runs on
// from `elapsed` seconds of play, and the latest move is now.
void restoreClock(GameClock& c, float now, float elapsed);

// The editor's game has no clock: its start and its reading are 0.
void clearClock(GameClock& c);

// The playing time for the time field, up to clockTime, noted as shown.
// A start later than clockTime was on the day before (the clock has
// passed midnight) and moves back a day.
double readClock(GameClock& c);

// The playing time up to clockTime, a start on the day before counted;
// changes nothing.
double playingTime(const GameClock& c);

// The playing time at `now`: up to now while the game runs, up to where
// the clock stands once it is over; a start on the day before counted.
double playingTimeAt(const GameState& s, float now);

// The playing time the time field last showed, as it stands: no day is
// counted, so a start after the time shown gives a negative time.
double shownPlayingTime(const GameClock& c);

// The time of day at which the time field will show its next second.
double nextClockSecond(const GameClock& c);

}  // namespace vorendal
