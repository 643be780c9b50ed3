#include "app/hint_thread.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/thread_priority.h"

namespace vorendal {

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

// The thread: at the lowest priority, one piece of thinking at a time on
// the position last posted, while the game's thread does not want the
// search and thinking is left; asleep otherwise.
[[maybe_unused]] void thinkAlone(Thinker& t, HintSearch& h) {
    platform::lowerThisThread();
    HintPosition p;
    uint64_t seen = 0;
    const auto postedSince = [&] {
        std::lock_guard<std::mutex> hold(t.lock);
        return t.generation != seen;
    };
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
            // Another position posted meanwhile (a new game, its last one
            // forgotten): taken first.
            if (postedSince()) continue;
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

}  // namespace

void withSearch(HintSearch& h, const HintPosition& p, const std::function<void()>& work) {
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
        if (windowFull(h, p.budget) || std::chrono::duration<double>(Clock::now() - start).count() >= p.budget.passSeconds) break;
    }
    // With the quiet limit reached the screen's next wake (the clock's
    // next second) comes back here.
    return left && !windowFull(h, p.budget);
}

}  // namespace

bool hintSearchPass(HintSearch& h, const HintBudget& budget, const Game& game) {
    return searchPass(h, positionNow(game, budget));
}

bool dealAheadPass(HintSearch& h, const HintBudget& budget) { return searchPass(h, positionOffScreen(budget)); }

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
    if (!h.thread) return learnDealLine(h, game, line);
    std::lock_guard<std::mutex> search(h.thread->searchLock);
    learnDealLine(h, game, line);
}

bool hintThinking(HintSearch& h, const HintBudget& budget, const Game& game) {
    if (h.thread) {
        Thinker& t = *h.thread;
        std::lock_guard<std::mutex> hold(t.lock);
        return t.restingOn != t.generation;
    }
    const HintPosition p = positionNow(game, budget);
    return hintLeft(h, p);
}

void forgetTheGame(HintSearch& h, const HintBudget& budget) {
    if (!h.thread) return forgetPositions(h);
    // The thread leaves the last game for the deals ahead before the
    // record goes: no piece of thinking on that game comes after.
    std::lock_guard<std::mutex> search(h.thread->searchLock);
    post(h, positionOffScreen(budget));
    forgetPositions(h);
}

}  // namespace vorendal
