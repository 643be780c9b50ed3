#include "app/hint.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "app/play.h"
#include "app/session.h"
#include "display/board_view.h"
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
    bool over = false;  // the game has ended: nothing to think about
    HintBudget budget;
};

HintPosition positionNow(const Game& game, const HintBudget& budget) {
    HintPosition p;
    p.board = game.board;
    p.hexGrid = game.state.hexGrid;
    p.colourLimit = game.state.colourLimit;
    p.over = game.state.gameOver != 0;
    p.budget = budget;
    return p;
}

bool samePosition(const HintPosition& a, const HintPosition& b) {
    return a.board == b.board && a.hexGrid == b.hexGrid && a.colourLimit == b.colourLimit &&
           a.over == b.over;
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

// A game on a position, its tile list built, for the search to start from.
Game gameOn(const Board& board, int hexGrid, int colourLimit) {
    Game g;
    g.board = board;
    g.state.hexGrid = hexGrid;
    g.state.colourLimit = colourLimit;
    rebuildTileList(g);
    return g;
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
    SolverOptions options;
    options.nodeLimit = p.budget.totalNodes;
    options.threads = 1;
    startSearch(h.search, gameOn(p.board, p.hexGrid, p.colourLimit), options);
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
    h.thoughtNodes += searchNodes(h.search) - before;
    h.thoughtSeconds += spent;
    h.seconds += spent;
    learn(h);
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
        bool left = false;
        {
            std::lock_guard<std::mutex> search(t.searchLock);
            follow(h, p);
            if (thinkingLeft(h, p)) {
                think(h, p.budget, p.budget.pieceNodes);
                left = thinkingLeft(h, p);
            }
        }
        if (!left) {
            std::lock_guard<std::mutex> hold(t.lock);
            if (t.generation == seen) t.restingOn = seen;
        }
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

enum class Answer { Move, Hopeless, NotYet, NotFound };

Answer pressAndAnswer(HintSearch& h, const HintPosition& p, Jump& move) {
    follow(h, p);
    consultRecord(h);
    if (workLeft(h, p.budget)) press(h, p.budget);
    if (lineKnown(h)) {
        move = h.line.front();
        return Answer::Move;
    }
    if (h.lost) return Answer::Hopeless;
    return workLeft(h, p.budget) ? Answer::NotYet : Answer::NotFound;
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

enum { kGoBack = 1, kStay = 2 };

// The verdict, how far back the board could still be solved, and whether
// to go back there. True for going back.
bool askGoBack(ButtonTable& table, Answer verdict, int back) {
    static constexpr QuestionButton buttons[] = {{kGoBack, 49, "  Yes   "}, {kStay, 25, "   No   "}};
    static constexpr KeyAnswer keys[] = {{kEnter, kGoBack}, {kCtrlC, kGoBack}, {'y', kGoBack}, {'Y', kGoBack},
                                         {kEscape, kStay},  {'n', kStay},       {'N', kStay}};
    const std::string question = std::string(verdictText(verdict)) + "\n" + std::to_string(back) +
                                 (back == 1 ? " move" : " moves") + " back it can be solved.\nGo back?";
    const SavedArea beneath(kMessageArea);
    return askQuestion(table, question, buttons, keys) == kGoBack;
}

// The hint's marks: the tile of the move selected, its landing cell marked.
void showMarks(const Game& game, BoardView& view, const Jump& move) {
    if (view.markState != kNoMarks) clearMarks(game, view);
    view.selectedCell = move.from;
    view.markState = kSelection;
    drawMark(game, view, move.from);
    drawMark(game, view, move.to);
}

}  // namespace

bool hintSearchPass(HintSearch& h, const HintBudget& budget, const Game& game) {
    const HintPosition p = positionNow(game, budget);
    if (onThread(h, budget)) {
        post(h, p);
        return false;
    }
    if (p.over) return false;
    const Clock::time_point start = Clock::now();
    follow(h, p);
    const int64_t first = searchNodes(h.search);
    for (int64_t done = 0; thinkingLeft(h, p) && done < p.budget.passNodes; done = searchNodes(h.search) - first) {
        think(h, p.budget, std::min(p.budget.pieceNodes, p.budget.passNodes - done));
        if (seconds(Clock::now() - start) >= p.budget.passSeconds) break;
    }
    return thinkingLeft(h, p);
}

bool hintThinking(HintSearch& h, const HintBudget& budget, const Game& game) {
    if (h.thread) {
        Thinker& t = *h.thread;
        std::lock_guard<std::mutex> hold(t.lock);
        return t.restingOn != t.generation;
    }
    return thinkingLeft(h, positionNow(game, budget));
}

bool isHintKey(std::string_view key) { return key == "T" || key == "t"; }

void showHint(Session& session) {
    HintSearch& h = session.hintSearch;
    Game& game = session.game;
    BoardView& view = session.view;
    // A solved board needs no hint.
    if (game.state.gameOver != 0 && game.state.tileCount <= 1) return;
    Answer answer = Answer::Hopeless;  // a stuck board is lost
    Jump move{};
    int back = 0;
    withSearch(h, positionNow(game, session.hintBudget), [&] {
        if (game.state.gameOver == 0) answer = pressAndAnswer(h, positionNow(game, session.hintBudget), move);
        if (answer != Answer::Move) back = movesBackToSolvable(h.record, game);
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
    };
    if (!h.thread) return forget();
    std::lock_guard<std::mutex> search(h.thread->searchLock);
    forget();
}

}  // namespace vorendal
