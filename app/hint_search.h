// The search behind the hint, without its thread: what it follows and
// spends and knows (HintSearch), how much of the machine it gets
// (HintBudget), and the policy of one piece of thinking and of a press of
// T. The thread that runs it while the player thinks is app/hint_thread.h;
// the T key's screen is app/hint.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/deals_ahead.h"
#include "app/hint_record.h"
#include "files/preferences.h"
#include "model/rules.h"
#include "solver/solver.h"

namespace vorendal {

namespace hint {
struct Thinker;
struct ThinkerDeleter {
    void operator()(Thinker* t) const;  // stops the thread first
};
}  // namespace hint
// The thread that thinks about the position while the player does.
using HintThread = std::unique_ptr<hint::Thinker, hint::ThinkerDeleter>;

// The search behind the hint key: the position it follows, what it has
// spent on it, and once a way down to one tile is known, that line of
// moves from the position on the board (kept as the player follows it, so
// that the next hint needs no new search); and the record of what it has
// learnt about the game in play. While the thread thinks, it alone
// touches the rest of the record.
struct HintSearch {
    SolverSearch search;
    bool started = false;
    Board board;  // the position followed
    int hexGrid = 0;
    int colourLimit = 0;
    bool searchOnBoard = false;  // `search` started from `board`
    bool lost = false;           // `board` is known to be lost
    double spentSeconds = 0;    // CPU seconds spent on it, every thread counted
    double thoughtSeconds = 0;  // of them while the player thought
    int64_t thoughtNodes = 0;   // positions visited while the player thought
    std::vector<Jump> line;     // a solution from `board`, when known
    HintRecord record;          // what is known about the game in play
    // The deal (the first position of the history), searched on while the
    // player thinks once the position on the board has had its share.
    SolverSearch deal;
    Board dealBoard;
    bool dealStarted = false;
    // The thinking of the last seconds, by the second of the wall clock.
    static constexpr int kWindowSlots = 64;
    double windowSpent[kWindowSlots] = {};
    int64_t windowSecond[kWindowSlots] = {};
    double windowProgram[kWindowSlots] = {};  // the program's CPU seconds then
    // The deals made ahead with the thinking left over.
    DealsAhead ahead;
    HintThread thread;          // last: it stops before the rest goes

    // The thread holds on to the record: it stays where it was made.
    HintSearch() = default;
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;
};

#ifdef __EMSCRIPTEN__
constexpr bool kHintThread = false;  // the browser build has no threads
#else
constexpr bool kHintThread = true;
#endif

// How much of the machine the search gets for one position. While the
// player thinks it runs on one core at the lowest priority, up to its
// share of the budget, and then rests; a press of T with no answer known
// puts every core to it for a while, the game waiting; once the whole
// budget is spent the position is given up.
struct HintBudget {
    // The whole budget of a position, thinking and presses of T together.
    int64_t totalNodes = int64_t{1} << 40;
    double totalSeconds = 40;  // CPU seconds, every thread counted
    // The share of the thinking while the player thinks, done in pieces
    // of at most pieceNodes positions.
    int64_t thinkNodes = int64_t{1} << 40;
    double thinkSeconds = 3;  // CPU seconds
    int64_t pieceNodes = 1000;  // well under a millisecond
    // Then, while no position of the history is known to be solvable, the
    // deal is searched on until it is decided.
    bool dealToo = true;
    // The quiet limit over all the thinking: at most windowCpu CPU seconds
    // in any windowSeconds (up to 60) of the wall clock.
    double windowCpu = 6;
    int windowSeconds = 30;
    // A press of T: up to these seconds on the game's clock, or positions.
    double pressSeconds = 2;
    int64_t pressNodes = int64_t{1} << 40;
    // Thinking on a thread of its own; else in the idle passes of the game
    // screen, each stopping at either limit, well inside a display frame.
    bool onThread = kHintThread;
    int64_t passNodes = 40'000;
    double passSeconds = 0.006;
    // The memory of each of the two searches: the table of failed
    // positions (2^tableBits keys) and the widest beam.
    int tableBits = 17;
    int beamMaxWidth = 512;
    // With nothing left to think about, deals are made ahead for the
    // setting of new games (under solvable deals): its colour count and
    // level (0: none), as dealAheadFor sets them.
    bool dealsAhead = true;
    int aheadColours = 0;
    int aheadLevel = 0;
    // The clock the CPU seconds are read from, before and after each piece
    // of work; null reads the CPU time the threads at work used.
    double (*cpuClock)() = nullptr;
    // The CPU seconds of the whole program, which the quiet limit counts;
    // null reads the process's CPU clock, or with cpuClock set counts the
    // thinking alone.
    double (*programClock)() = nullptr;
    // The wall clock of the quiet limit, in seconds; null reads the
    // machine's steady clock.
    double (*wallClock)() = nullptr;
};

// The position the search is to follow, with the budget given with it.
struct HintPosition {
    Board board;
    int hexGrid = 0;
    int colourLimit = 0;
    bool over = false;    // the game has ended: nothing to think about on it
    bool solved = false;  // and it ended solved: nothing to think about at all
    bool gameShown = true;  // else no game is on the screen: deals ahead only
    std::vector<Board> earlier;  // the history before it, the deal last
    HintBudget budget;
};

HintPosition positionNow(const Game& game, const HintBudget& budget);
// No game on the screen (the title, the main menu): deals ahead only.
HintPosition positionOffScreen(const HintBudget& budget);
bool samePosition(const HintPosition& a, const HintPosition& b);

// One piece of thinking of about `nodes` positions, on the position on the
// board while it has its share, then on the deal, then on the deals made
// ahead; none while the quiet limit is reached. Whether thinking is left.
bool thinkPiece(HintSearch& h, const HintPosition& p, int64_t nodes);
// Thinking left on p, of any kind.
bool hintLeft(HintSearch& h, const HintPosition& p);
// The quiet limit reached: thinking rests until the window moves on.
bool windowFull(const HintSearch& h, const HintBudget& b);

enum class HintAnswer { Move, Hopeless, NotYet, NotFound };

// The answer on the position p: a press of T thinks first where that may
// help (`thinking` called before it does), unless a way back is known
// already (`back` moves back), which is offered at once. Move sets `move`.
HintAnswer pressAndAnswer(HintSearch& h, const HintPosition& p, Jump& move, int back,
                          const std::function<void()>& thinking);
// What is left of a press of T that started at `start` on the game's
// clock, every core on the deal: the position on the board has no move
// to show and no way back is known yet.
void pressOnDeal(HintSearch& h, const HintPosition& p, double start, const std::function<void()>& thinking);
// The move of the way down known from p, if any.
bool knownMove(HintSearch& h, const HintPosition& p, Jump& move);

// A new game: what the record knows of the last one goes.
void forgetPositions(HintSearch& h);
// A game dealt solvable: its way down goes into the record.
void learnDealLine(HintSearch& h, const Game& game, const std::vector<Jump>& line);

// The setting whose deals are made ahead: the new games' under solvable
// deals, none without; none in a game where the hint has no thread of its
// own (its one thread thinks about the game there).
void dealAheadFor(HintBudget& budget, const Preferences& p, bool inGame);

}  // namespace vorendal
