// The hint: a search that thinks while the player does, and the key that
// shows one move of a way down to one tile.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/session.h"

namespace vorendal {

// The idle pass of the game screen: the search follows the position on
// the board (a move, an undo, a redo, another game start it afresh, each
// with the whole budget). Where it thinks on a thread of its own this
// only tells it the position and returns false; else it thinks a little
// here and returns true while it has thinking left.
bool hintSearchPass(HintSearch& h, const HintBudget& budget, const Game& game);
// The same on a screen without a game (the title, the main menu): only
// deals are made ahead there.
bool dealAheadPass(HintSearch& h, const HintBudget& budget);

// The setting whose deals are made ahead: the new games' under solvable
// deals, none without.
void dealAheadFor(HintBudget& budget, const Preferences& p);

// The ready deal for a board and setting, taken out of the store.
std::optional<ReadyDeal> takeReadyDeal(HintSearch& h, int boardNumber, int colourCount, int level);

// A new game dealt solvable: its way down is known from the first move.
void learnTheDeal(HintSearch& h, const Game& game, const std::vector<Jump>& line);

// True while the search has thinking left on the position it was last
// given: it has neither decided nor spent its share.
bool hintThinking(HintSearch& h, const HintBudget& budget, const Game& game);

bool isHintKey(std::string_view key);

// The answer, after every core has joined the search for a while when
// none was known (each press going on where the last stopped): the marks
// of a move that keeps the board solvable, "No solution from here.", "No
// hint yet." while the position's budget lasts, "No hint found." once it
// is spent. On a stuck board "No solution from here.", on a solved one
// nothing. With no move to show and an earlier position of the history
// known to be solvable, the verdict comes as a question: how many moves
// back that position lies, and whether to go back; going back undoes the
// moves as "Undo" does and shows the marks there.
void showHint(Session& session);

// A new game: what the record knows of the last one goes.
void forgetTheGame(HintSearch& h);

}  // namespace vorendal
