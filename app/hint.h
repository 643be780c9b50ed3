// The hint: a search that thinks while the player does, and the key that
// shows one move of a way down to one tile.
#pragma once

#include <string_view>

#include "app/session.h"

namespace vorendal {

// The idle pass of the game screen: the search follows the position on
// the board (a move, an undo, a redo, another game start it afresh, each
// with the whole budget). Where it thinks on a thread of its own this
// only tells it the position and returns false; else it thinks a little
// here and returns true while it has thinking left.
bool hintSearchPass(HintSearch& h, const HintBudget& budget, const Game& game);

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
