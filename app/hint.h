// The hint's key: T shows one move of a way down to one tile, or says why
// not and offers the way back. The search behind it is app/hint_search.h,
// its thread app/hint_thread.h.
#pragma once

#include "app/hint_thread.h"
#include "app/session.h"

namespace vorendal {

// The answer: the marks of a move that keeps the board solvable, at once
// where the way is known; else, after every core has joined the search
// for a while ("Thinking..." meanwhile; each press going on where the last
// stopped), "No solution from here.", "No hint yet." while anything still
// thinks on the position, "No hint found." once nothing does. On a stuck
// board "No solution from here.", on a solved one nothing. With no move to
// show and an earlier position of the history known to be solvable, the
// verdict comes as a question at once, without the search: how many moves
// back that position lies, and whether to go back; going back undoes the
// moves as "Undo" does and shows the marks there.
void showHint(Session& session);

}  // namespace vorendal
