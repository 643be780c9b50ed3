#include "app/hint_search.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace vorendal {

namespace {

// Positions between two looks at the clocks while every core searches.
constexpr int64_t kPressNodes = 1 << 16;
constexpr int kMostCores = 1024;

using Clock = std::chrono::steady_clock;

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

}  // namespace

bool windowFull(const HintSearch& h, const HintBudget& b) { return spentInWindow(h, b) >= b.windowCpu; }

namespace {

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

// Already following position p: the same board, grid and colours.
bool followsPosition(const HintSearch& h, const HintPosition& p) {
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
void recordSearchResult(HintSearch& h) {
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
    if (followsPosition(h, p)) return;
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
    h.spentSeconds = h.thoughtSeconds = 0;
    h.thoughtNodes = 0;
    h.line.clear();
    h.lost = false;
    h.searchOnBoard = false;
    consultRecord(h);
    if (lineKnown(h) || h.lost) return;
    startSearch(h.search, gameOn(p.board, p.hexGrid, p.colourLimit), hintOptions(p.budget));
    h.searchOnBoard = true;
    recordSearchResult(h);
}

// Undecided with some of the whole budget left.
bool workLeft(const HintSearch& h, const HintBudget& b) {
    return h.started && h.searchOnBoard && !lineKnown(h) && !h.lost && !searchFinished(h.search) &&
           h.spentSeconds < b.totalSeconds;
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
    h.spentSeconds += spent;
    recordSearchResult(h);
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

// A piece of thinking on the deal, past any share of a position.
void thinkOnDeal(HintSearch& h, const HintPosition& p, int64_t nodes) {
    const HintBudget& b = p.budget;
    SolverSearch& s = p.earlier.empty() ? h.search : dealSearch(h, p);
    const double start = threadCpu(b);
    stepSearch(s, nodes);
    noteSpent(h, b, std::max(0.0, threadCpu(b) - start));
    if (&s == &h.search) return recordSearchResult(h);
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

}  // namespace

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

namespace {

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
        h.spentSeconds += std::max(0.0, processCpu(b) - cpu);
        recordSearchResult(h);
        const double waited = platform::timeOfDay() - start;
        if (waited < 0 || waited >= b.pressSeconds) break;  // below 0: past midnight
    }
    setSearchThreads(h.search, 1);
}

}  // namespace

void pressOnDeal(HintSearch& h, const HintPosition& p, double start, const std::function<void()>& thinking) {
    if (p.earlier.empty() || !dealWanted(h, p)) return;
    thinking();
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

HintAnswer pressAndAnswer(HintSearch& h, const HintPosition& p, Jump& move, int back,
                          const std::function<void()>& thinking) {
    follow(h, p);
    consultRecord(h);
    if (workLeft(h, p.budget) && back == 0) {
        thinking();
        press(h, p.budget);
    }
    if (lineKnown(h)) {
        move = h.line.front();
        return HintAnswer::Move;
    }
    if (h.lost) return HintAnswer::Hopeless;
    // Not found for good only once nothing thinks on it any more.
    return workLeft(h, p.budget) || dealWanted(h, p) ? HintAnswer::NotYet : HintAnswer::NotFound;
}

bool knownMove(HintSearch& h, const HintPosition& p, Jump& move) {
    follow(h, p);
    consultRecord(h);
    if (!lineKnown(h)) return false;
    move = h.line.front();
    return true;
}

bool hintLeft(HintSearch& h, const HintPosition& p) { return thinkingLeft(h, p) || dealWanted(h, p) || aheadLeft(h, p); }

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

HintPosition positionOffScreen(const HintBudget& budget) {
    HintPosition p;
    p.over = p.solved = true;
    p.gameShown = false;
    p.budget = budget;
    return p;
}

void dealAheadFor(HintBudget& budget, const Preferences& p, bool inGame) {
    const bool ahead = budget.dealsAhead && p.solvableDeals && (kHintThread || !inGame);
    budget.aheadColours = ahead ? p.colourCount : 0;
    budget.aheadLevel = ahead ? p.level : 0;
}

void forgetPositions(HintSearch& h) {
    forgetAll(h.record);
    h.line.clear();
    h.lost = false;
    h.started = false;
    h.dealStarted = false;
}

void learnDealLine(HintSearch& h, const Game& game, const std::vector<Jump>& line) {
    learnLine(h.record, game.board, game.state.position.hexGrid, game.state.position.colourLimit, line);
}

}  // namespace vorendal
