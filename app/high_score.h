// The high-score table seen from the game: the check after a solved game
// on a built-in board and the "High Score" dialog.
#pragma once

#include <string>

#include "files/score_file.h"
#include "model/game.h"
#include "ui/dialogs.h"

namespace vorendal {

// The recorded best of the game's board and category; no result (move
// count 0) on a custom board, for a category outside the table, and when
// the file cannot be read, which shows "Can't load high score.".
HighScoreRecord loadHighScore(const GameSetup& setup);
// Writes the record of the game's board and category; a beep when it
// cannot. Custom boards and categories outside the table write nothing.
bool saveHighScore(const GameSetup& setup, const HighScoreRecord& r);
// Empties all twelve categories of the game's board; a beep on failure.
// Nothing in the dialogs leads here.
bool eraseBoardScores(const GameSetup& setup);

// The playing time as the clock last showed it, in whole seconds (halves
// to even); 5940 when it is over 99 minutes or below 0.
int scoreTime(const GameClock& c);
// mm:ss of a recorded time; minutes past 99 show their last two digits.
std::string scoreTimeText(int seconds);

// After a solved game: a better result than the recorded one asks "You're
// the best player. Name:" and is written, with the typed name or, when
// the question was cancelled, 30 spaces. True when it was recorded.
bool checkBestResult(ButtonTable& buttons, const GameState& s);

// The dialog of "High Score" for the game's board and category: the
// record with "  OK   " and " Erase ", which empties the shown category
// alone. "No score was recorded." when there is none; nothing at all on a
// custom board.
void showHighScore(ButtonTable& buttons, const GameState& s);

}  // namespace vorendal
