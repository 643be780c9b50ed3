// The thread that thinks while the player does, at the lowest priority,
// and the hand-over of the search to the game's thread (a press of T,
// a deal taken): one search, stepped by one thread at a time. The browser
// build has no threads: there the screens' idle passes think instead.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/hint_search.h"
#include "files/ready_deals.h"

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

// True while the search has thinking left on the position it was last
// given: it has neither decided nor spent its share.
bool hintThinking(HintSearch& h, const HintBudget& budget, const Game& game);

// Runs `work` on the search on the game's thread: the thinking thread,
// where there is one, is told the position p and waits meanwhile.
void withSearch(HintSearch& h, const HintPosition& p, const std::function<void()>& work);

// The ready deal for a board and setting, taken out of the store.
std::optional<ReadyDeal> takeReadyDeal(HintSearch& h, int boardNumber, int colourCount, int level);

// A new game dealt solvable: its way down is known from the first move.
void learnTheDeal(HintSearch& h, const Game& game, const std::vector<Jump>& line);

// A new game: what the record knows of the last one goes, and the thread,
// where there is one, turns from the last game to the deals ahead until
// the new one is on the board.
void forgetTheGame(HintSearch& h, const HintBudget& budget);

}  // namespace vorendal
