#include "app/hint.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/play.h"
#include "app/session.h"
#include "display/board_view.h"
#include "display/board_words.h"
#include "platform/platform.h"
#include "platform/thread_priority.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/mymo.h"

namespace vorendal {

namespace {

// Positions between two looks at the clocks while every core searches.
constexpr int64_t kPressNodes = 1 << 16;
constexpr int kMostCores = 1024;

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

HintPosition positionNow(const Game& game, const HintBudget& budget) {
    HintPosition p;
    p.board = game.board;
    p.earlier = earlierBoards(game);
    p.hexGrid = game.state.position.hexGrid;
    p.colourLimit = game.state.position.colourLimit;
    p.over = game.state.progress.gameOver;
    p.solved = p.over && game.state.position.tileCount <= 1;
    p.budget = budget;
    return p;
}

bool samePosition(const HintPosition& a, const HintPosition& b) {
    return a.board == b.board && a.hexGrid == b.hexGrid && a.colourLimit == b.colourLimit &&
           a.over == b.over && a.earlier == b.earlier && a.gameShown == b.gameShown &&
           a.budget.aheadColours == b.budget.aheadColours && a.budget.aheadLevel == b.budget.aheadLevel;
}

}  // namespace

namespace hint {

// The thread and what it shares with the game's: the position posted to
// it and whether the game's thread wants the search.
struct Thinker {
    std::mutex searchLock;  // held by whoever steps the search
    std::mutex lock;        // over the fields below
    std::condition_variable wake;
    HintPosition posted;
    uint64_t generation = 0;  // of the position posted, from 1
    uint64_t restingOn = 0;   // the generation with no thinking left
    int handOver = 0;         // the game's thread is waiting for the search
    bool stopping = false;
    std::thread thread;
};

void ThinkerDeleter::operator()(Thinker* t) const {
    {
        std::lock_guard<std::mutex> hold(t->lock);
        t->stopping = true;
    }
    t->wake.notify_all();
    if (t->thread.joinable()) t->thread.join();
    delete t;
}

}  // namespace hint

namespace {

using Clock = std::chrono::steady_clock;
using hint::Thinker;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

#ifdef __EMSCRIPTEN__
double cpuNow(int) { return seconds(Clock::now().time_since_epoch()); }
constexpr int kThreadCpu = 0, kProcessCpu = 0;
#else
double cpuNow(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
constexpr clockid_t kThreadCpu = CLOCK_THREAD_CPUTIME_ID, kProcessCpu = CLOCK_PROCESS_CPUTIME_ID;
#endif

// CPU seconds of the calling thread, or of every thread of the game.
double threadCpu(const HintBudget& b) { return b.cpuClock ? b.cpuClock() : cpuNow(kThreadCpu); }
double processCpu(const HintBudget& b) { return b.cpuClock ? b.cpuClock() : cpuNow(kProcessCpu); }

// Whether the quiet limit counts the whole program: on the machine's
// clocks, or on a program clock of the budget's own. The page has no CPU
// clock: its thinking is what it counts.
bool countsProgram(const HintBudget& b) { return b.programClock || (!b.cpuClock && kHintThread); }
double programCpu(const HintBudget& b) { return b.programClock ? b.programClock() : cpuNow(kProcessCpu); }

double wallNow(const HintBudget& b) {
    return b.wallClock ? b.wallClock() : seconds(Clock::now().time_since_epoch());
}

int windowLength(const HintBudget& b) { return std::clamp(b.windowSeconds, 1, 60); }

// CPU seconds spent in the last windowSeconds: by the whole program,
// the thinking and the rest of it, since the thinking of the oldest
// second in it began, on the machine's clocks; by the thinking alone on a
// clock of the budget's own.
double spentInWindow(const HintSearch& h, const HintBudget& b) {
    const auto now = static_cast<int64_t>(std::floor(wallNow(b)));
    double spent = 0;
    int oldest = -1;
    for (int k = 0; k < HintSearch::kWindowSlots; ++k) {
        if (h.windowSecond[k] <= now - windowLength(b) || h.windowSecond[k] > now) continue;
        spent += h.windowSpent[k];
        if (oldest < 0 || h.windowSecond[k] < h.windowSecond[oldest]) oldest = k;
    }
    if (!countsProgram(b) || oldest < 0) return spent;
    return std::max(spent, programCpu(b) - h.windowProgram[oldest]);
}

void noteSpent(HintSearch& h, const HintBudget& b, double spent) {
    const auto now = static_cast<int64_t>(std::floor(wallNow(b)));
    const int slot = static_cast<int>(((now % HintSearch::kWindowSlots) + HintSearch::kWindowSlots) % HintSearch::kWindowSlots);
    if (h.windowSecond[slot] != now) {
        h.windowSecond[slot] = now;
        h.windowSpent[slot] = 0;
        // What the whole program had used when this second's thinking began.
        h.windowProgram[slot] = countsProgram(b) ? programCpu(b) - spent : 0;
    }
    h.windowSpent[slot] += spent;
}

bool windowFull(const HintSearch& h, const HintBudget& b) { return spentInWindow(h, b) >= b.windowCpu; }


// Each of the hint's two searches, on one thread (a press of T gives it
// more), within its share of the game's memory.
SolverOptions hintOptions(const HintBudget& b) {
    SolverOptions options;
    options.nodeLimit = b.totalNodes;
    options.threads = 1;
    options.tableBits = b.tableBits;
    options.beamMaxWidth = b.beamMaxWidth;
    return options;
}

bool searching(const HintSearch& h, const HintPosition& p) {
    return h.started && h.board == p.board && h.hexGrid == p.hexGrid && h.colourLimit == p.colourLimit;
}

// The board after the first move of the known line, played on a copy.
Board afterFirstMove(const HintSearch& h) {
    Game next = gameOn(h.board, h.hexGrid, h.colourLimit);
    applyMove(next, h.line.front().from, h.line.front().to);
    return next.board;
}

// What the search decided about its board goes into the record; once it
// found a way, the line of moves takes over.
void learn(HintSearch& h) {
    if (!h.searchOnBoard) return;
    const SearchResult result = searchResult(h.search);
    if (result == SearchResult::Solvable && h.line.empty()) {
        h.line = solutionLine(h.search);
        learnLine(h.record, h.board, h.hexGrid, h.colourLimit, h.line);
    } else if (result == SearchResult::Unsolvable && !h.lost) {
        h.lost = true;
        learnLost(h.record, h.board, h.hexGrid, h.colourLimit);
    }
}

bool lineKnown(const HintSearch& h) { return !h.line.empty(); }

// What the record knows of the board followed, when the search does not
// know it yet: its way down, or that it is lost.
void consultRecord(HintSearch& h) {
    if (lineKnown(h) || h.lost) return;
    h.line = knownLine(h.record, h.board, h.hexGrid, h.colourLimit);
    h.lost = knownLost(h.record, h.board, h.hexGrid, h.colourLimit);
}

// Brings the search up to the position p. A move along the known line
// keeps the rest of the line; anything else starts over, with the whole
// budget.
void follow(HintSearch& h, const HintPosition& p) {
    if (searching(h, p)) return;
    if (!h.line.empty() && h.hexGrid == p.hexGrid && h.colourLimit == p.colourLimit) {
        if (afterFirstMove(h) == p.board) {
            h.line.erase(h.line.begin());
            h.board = p.board;
            h.searchOnBoard = false;
            return;
        }
    }
    h.started = true;
    h.board = p.board;
    h.hexGrid = p.hexGrid;
    h.colourLimit = p.colourLimit;
    h.seconds = h.thoughtSeconds = 0;
    h.thoughtNodes = 0;
    h.line.clear();
    h.lost = false;
    h.searchOnBoard = false;
    consultRecord(h);
    if (lineKnown(h) || h.lost) return;
    startSearch(h.search, gameOn(p.board, p.hexGrid, p.colourLimit), hintOptions(p.budget));
    h.searchOnBoard = true;
    learn(h);
}

// Undecided with some of the whole budget left.
bool workLeft(const HintSearch& h, const HintBudget& b) {
    return h.started && h.searchOnBoard && !lineKnown(h) && !h.lost && !searchFinished(h.search) &&
           h.seconds < b.totalSeconds;
}

bool thinkingLeft(const HintSearch& h, const HintPosition& p) {
    const HintBudget& b = p.budget;
    return !p.over && workLeft(h, b) && h.thoughtSeconds < b.thinkSeconds && h.thoughtNodes < b.thinkNodes;
}

// A piece of thinking on the calling thread, of about `nodes` positions
// at most. Small, so that the game has the search back soon when it asks.
void think(HintSearch& h, const HintBudget& b, int64_t nodes) {
    nodes = std::min(nodes, b.thinkNodes - h.thoughtNodes);
    const double start = threadCpu(b);
    const int64_t before = searchNodes(h.search);
    stepSearch(h.search, nodes);
    const double spent = std::max(0.0, threadCpu(b) - start);
    noteSpent(h, b, spent);
    h.thoughtNodes += searchNodes(h.search) - before;
    h.thoughtSeconds += spent;
    h.seconds += spent;
    learn(h);
}

const Board& dealOf(const HintPosition& p) { return p.earlier.empty() ? p.board : p.earlier.back(); }

// The deal wants searching: it is undecided, and no position of the
// history is known to be solvable (the way back leads there already).
bool dealWanted(const HintSearch& h, const HintPosition& p) {
    if (!p.budget.dealToo || p.solved) return false;
    if (knownSolvable(h.record, p.board, p.hexGrid, p.colourLimit)) return false;
    for (const Board& b : p.earlier)
        if (knownSolvable(h.record, b, p.hexGrid, p.colourLimit)) return false;
    if (knownLost(h.record, dealOf(p), p.hexGrid, p.colourLimit)) return false;
    // On the deal itself the search of the board goes on.
    if (p.earlier.empty()) return !p.over && h.searchOnBoard && !h.lost && !lineKnown(h) && !searchFinished(h.search);
    return !(h.dealStarted && h.dealBoard == dealOf(p) && searchFinished(h.deal));
}

// A piece of thinking on the deal, past any share of a position.
// The search of the deal, when it is not the position on the board:
// started on it unless it is there already.
SolverSearch& dealSearch(HintSearch& h, const HintPosition& p) {
    if (!h.dealStarted || !(h.dealBoard == dealOf(p))) {
        startSearch(h.deal, gameOn(dealOf(p), p.hexGrid, p.colourLimit), hintOptions(p.budget));
        h.dealBoard = dealOf(p);
        h.dealStarted = true;
    }
    return h.deal;
}

void learnDeal(HintSearch& h, const HintPosition& p) {
    if (searchResult(h.deal) == SearchResult::Solvable)
        learnLine(h.record, h.dealBoard, p.hexGrid, p.colourLimit, solutionLine(h.deal));
    else if (searchResult(h.deal) == SearchResult::Unsolvable)
        learnLost(h.record, h.dealBoard, p.hexGrid, p.colourLimit);
    consultRecord(h);
}

void thinkOnDeal(HintSearch& h, const HintPosition& p, int64_t nodes) {
    const HintBudget& b = p.budget;
    SolverSearch& s = p.earlier.empty() ? h.search : dealSearch(h, p);
    const double start = threadCpu(b);
    stepSearch(s, nodes);
    noteSpent(h, b, std::max(0.0, threadCpu(b) - start));
    if (&s == &h.search) return learn(h);
    learnDeal(h, p);
}

bool aheadLeft(HintSearch& h, const HintPosition& p) {
    return p.budget.aheadColours != 0 && aheadWanted(h.ahead, p.budget.aheadColours, p.budget.aheadLevel);
}

// Thinking left on the game on the screen.
bool gameLeft(const HintSearch& h, const HintPosition& p) {
    return p.gameShown && (thinkingLeft(h, p) || dealWanted(h, p));
}

double timeOfDayNow() {
    using namespace std::chrono;
    const double s = duration<double>(system_clock::now().time_since_epoch()).count();
    return std::fmod(s, 86400.0);
}

// One piece of thinking, on the position on the board while it has its
// share, then on the deal, then on the deals made ahead; none while the
// quiet limit is reached. Whether thinking is left.
bool thinkPiece(HintSearch& h, const HintPosition& p, int64_t nodes) {
    if (p.gameShown) {
        follow(h, p);
        consultRecord(h);
    }
    if (windowFull(h, p.budget)) return gameLeft(h, p) || aheadLeft(h, p);
    if (p.gameShown && thinkingLeft(h, p)) {
        think(h, p.budget, nodes);
    } else if (p.gameShown && dealWanted(h, p)) {
        thinkOnDeal(h, p, nodes);
    } else if (aheadLeft(h, p)) {
        const double start = threadCpu(p.budget);
        aheadPiece(h.ahead, p.budget.aheadColours, p.budget.aheadLevel, nodes, timeOfDayNow());
        noteSpent(h, p.budget, std::max(0.0, threadCpu(p.budget) - start));
    }
    return gameLeft(h, p) || aheadLeft(h, p);
}

// The thread: at the lowest priority, one piece of thinking at a time on
// the position last posted, while the game's thread does not want the
// search and thinking is left; asleep otherwise.
[[maybe_unused]] void thinkAlone(Thinker& t, HintSearch& h) {
    platform::lowerThisThread();
    HintPosition p;
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(t.lock);
            t.wake.wait(hold, [&] { return t.stopping || (t.handOver == 0 && t.restingOn != t.generation); });
            if (t.stopping) return;
            if (seen != t.generation) {
                p = t.posted;
                seen = t.generation;
            }
        }
        bool left = false, full = false;
        {
            std::lock_guard<std::mutex> search(t.searchLock);
            left = thinkPiece(h, p, p.budget.pieceNodes);
            full = left && windowFull(h, p.budget);
        }
        std::unique_lock<std::mutex> hold(t.lock);
        if (!left && t.generation == seen) t.restingOn = seen;
        // The quiet limit reached: a look again in a while.
        if (full) t.wake.wait_for(hold, std::chrono::milliseconds(250), [&] { return t.stopping || t.generation != seen; });
    }
}

// Whether the thinking is the thread's: once started, it stays so.
bool onThread(const HintSearch& h, const HintBudget& b) { return h.thread || b.onThread; }

// Tells the thread the position p, starting it the first time.
Thinker& post(HintSearch& h, const HintPosition& p) {
    if (!h.thread) {
        h.thread.reset(new Thinker);
#ifndef __EMSCRIPTEN__  // no threads there: HintBudget::onThread is false
        h.thread->thread = std::thread(thinkAlone, std::ref(*h.thread), std::ref(h));
#endif
    }
    Thinker& t = *h.thread;
    {
        std::lock_guard<std::mutex> hold(t.lock);
        if (t.generation != 0 && samePosition(t.posted, p)) return t;
        t.posted = p;
        ++t.generation;
    }
    t.wake.notify_all();
    return t;
}

// The press of T: every core on the search, the game waiting, until it
// decides, the press's time or positions run out or the whole budget is
// spent. The pointer stays as it is meanwhile.
void press(HintSearch& h, const HintBudget& b) {
    const double start = platform::timeOfDay();
    setSearchThreads(h.search, coresUpTo(kMostCores));
    const int64_t first = searchNodes(h.search);
    for (int64_t done = 0; workLeft(h, b) && done < b.pressNodes; done = searchNodes(h.search) - first) {
        const double cpu = processCpu(b);
        stepSearch(h.search, std::min(kPressNodes, b.pressNodes - done));
        h.seconds += std::max(0.0, processCpu(b) - cpu);
        learn(h);
        const double waited = platform::timeOfDay() - start;
        if (waited < 0 || waited >= b.pressSeconds) break;  // below 0: past midnight
    }
    setSearchThreads(h.search, 1);
}

// What is left of a press of T that started at `start` on the game's
// clock, every core on the deal: the position on the board has no move
// to show and no way back is known yet.
void pressOnDeal(HintSearch& h, const HintPosition& p, double start) {
    if (p.earlier.empty() || !dealWanted(h, p)) return;
    const SavedArea beneath(kMessageArea);
    drawNotice("Thinking...");
    platform::presentNow();
    SolverSearch& s = dealSearch(h, p);
    setSearchThreads(s, coresUpTo(kMostCores));
    const int64_t first = searchNodes(s);
    for (int64_t done = 0; !searchFinished(s) && done < p.budget.pressNodes; done = searchNodes(s) - first) {
        const double waited = platform::timeOfDay() - start;
        if (waited < 0 || waited >= p.budget.pressSeconds) break;
        stepSearch(s, std::min(kPressNodes, p.budget.pressNodes - done));
    }
    setSearchThreads(s, 1);
    learnDeal(h, p);
}

enum class Answer { Move, Hopeless, NotYet, NotFound };

// The answer on the position p: a press of T thinks first where that may
// help, saying so meanwhile, unless a way back is known already (`back`
// moves back), which is offered at once.
Answer pressAndAnswer(HintSearch& h, const HintPosition& p, Jump& move, int back) {
    follow(h, p);
    consultRecord(h);
    if (workLeft(h, p.budget) && back == 0) {
        const SavedArea beneath(kMessageArea);
        drawNotice("Thinking...");
        platform::presentNow();
        press(h, p.budget);
    }
    if (lineKnown(h)) {
        move = h.line.front();
        return Answer::Move;
    }
    if (h.lost) return Answer::Hopeless;
    // Not found for good only once nothing thinks on it any more.
    return workLeft(h, p.budget) || dealWanted(h, p) ? Answer::NotYet : Answer::NotFound;
}

// Runs `work` on the search on the game's thread: the thinking thread,
// where there is one, is told the position and waits meanwhile.
template <typename Work>
void withSearch(HintSearch& h, const HintPosition& p, Work work) {
    if (!onThread(h, p.budget)) return work();
    Thinker& t = post(h, p);
    {
        std::lock_guard<std::mutex> hold(t.lock);
        ++t.handOver;
    }
    {
        std::lock_guard<std::mutex> search(t.searchLock);
        work();
    }
    {
        std::lock_guard<std::mutex> hold(t.lock);
        --t.handOver;
    }
    t.wake.notify_all();
}

const char* verdictText(Answer a) {
    switch (a) {
        case Answer::Hopeless: return "No solution from here.";
        case Answer::NotYet: return "No hint yet.";
        case Answer::NotFound: return "No hint found.";
        case Answer::Move: break;
    }
    return "";
}

// The verdict, how far back the board could still be solved, and whether
// to go back there. True for going back.
bool askGoBack(ButtonTable& table, Answer verdict, int back) {
    const std::string question = std::string(verdictText(verdict)) + "\n" + std::to_string(back) +
                                 (back == 1 ? " move" : " moves") + " back it can be solved.\nGo back?";
    return askYesOrNo(table, question);
}

// The hint's marks: the tile of the move selected, its landing cell marked.
void showMarks(const Game& game, BoardView& view, const Jump& move) {
    if (view.markState != kNoMarks) clearMarks(game, view);
    view.selectedCell = move.from;
    view.markState = kSelection;
    drawMark(game, view, move.from);
    drawMark(game, view, move.to);
    platform::announce("move the " + cellHolds(game.board.at(move.from)) + " at " + cellPlace(move.from) + " to " +
                       cellPlace(move.to));
}

}  // namespace

namespace {

bool searchPass(HintSearch& h, const HintPosition& p) {
    if (onThread(h, p.budget)) {
        post(h, p);
        return false;
    }
    if (p.solved && p.budget.aheadColours == 0) return false;
    const Clock::time_point start = Clock::now();
    bool left = true;
    for (int64_t done = 0; left && done < p.budget.passNodes; done += p.budget.pieceNodes) {
        left = thinkPiece(h, p, std::min(p.budget.pieceNodes, p.budget.passNodes - done));
        if (windowFull(h, p.budget) || seconds(Clock::now() - start) >= p.budget.passSeconds) break;
    }
    // With the quiet limit reached the screen's next wake (the clock's
    // next second) comes back here.
    return left && !windowFull(h, p.budget);
}

}  // namespace

bool hintSearchPass(HintSearch& h, const HintBudget& budget, const Game& game) {
    return searchPass(h, positionNow(game, budget));
}

bool dealAheadPass(HintSearch& h, const HintBudget& budget) {
    HintPosition p;
    p.over = p.solved = true;
    p.gameShown = false;
    p.budget = budget;
    return searchPass(h, p);
}

void dealAheadFor(HintBudget& budget, const Preferences& p) {
    const bool ahead = budget.dealsAhead && p.solvableDeals;
    budget.aheadColours = ahead ? p.colourCount : 0;
    budget.aheadLevel = ahead ? p.level : 0;
}

std::optional<ReadyDeal> takeReadyDeal(HintSearch& h, int boardNumber, int colourCount, int level) {
    std::optional<ReadyDeal> d;
    const auto take = [&] { d = takeReadyDeal(h.ahead, boardNumber, colourCount, level); };
    if (!h.thread) take();
    else {
        std::lock_guard<std::mutex> search(h.thread->searchLock);
        take();
    }
    return d;
}

void learnTheDeal(HintSearch& h, const Game& game, const std::vector<Jump>& line) {
    const auto learn = [&] {
        learnLine(h.record, game.board, game.state.position.hexGrid, game.state.position.colourLimit, line);
    };
    if (!h.thread) return learn();
    std::lock_guard<std::mutex> search(h.thread->searchLock);
    learn();
}

bool hintThinking(HintSearch& h, const HintBudget& budget, const Game& game) {
    if (h.thread) {
        Thinker& t = *h.thread;
        std::lock_guard<std::mutex> hold(t.lock);
        return t.restingOn != t.generation;
    }
    const HintPosition p = positionNow(game, budget);
    return thinkingLeft(h, p) || dealWanted(h, p) || aheadLeft(h, p);
}

bool isHintKey(std::string_view key) { return key == "T" || key == "t"; }

void showHint(Session& session) {
    HintSearch& h = session.hintSearch;
    Game& game = session.game;
    BoardView& view = session.view;
    // A solved board needs no hint.
    if (game.state.progress.gameOver && game.state.position.tileCount <= 1) return;
    Answer answer = Answer::Hopeless;  // a stuck board is lost
    Jump move{};
    int back = 0;
    const double start = platform::timeOfDay();
    withSearch(h, positionNow(game, session.hintBudget), [&] {
        const HintPosition p = positionNow(game, session.hintBudget);
        back = movesBackToSolvable(h.record, game);
        if (!game.state.progress.gameOver) answer = pressAndAnswer(h, p, move, back);
        if (answer == Answer::Move) return;
        if (back == 0) pressOnDeal(h, p, start);
        back = movesBackToSolvable(h.record, game);
    });
    if (answer == Answer::Move) return showMarks(game, view, move);
    if (back == 0) return showMessage(verdictText(answer));
    if (!askGoBack(session.buttons, answer, back)) return;
    // Back as "Undo" goes, so that "Redo" replays the moves; there the
    // record knows the way on.
    if (view.markState != kNoMarks) clearMarks(game, view);
    for (int k = 0; k < back; ++k) undoOne(game);
    bool known = false;
    withSearch(h, positionNow(game, session.hintBudget), [&] {
        follow(h, positionNow(game, session.hintBudget));
        consultRecord(h);
        if ((known = lineKnown(h))) move = h.line.front();
    });
    if (known) showMarks(game, view, move);
}

void forgetTheGame(HintSearch& h) {
    const auto forget = [&h] {
        forgetAll(h.record);
        h.line.clear();
        h.lost = false;
        h.started = false;
        h.dealStarted = false;
    };
    if (!h.thread) return forget();
    std::lock_guard<std::mutex> search(h.thread->searchLock);
    forget();
}

}  // namespace vorendal
