#include "model/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vorendal {

// The loops come one after another with a little work of one thread
// between them, so a thread waits a moment awake before it sleeps.
struct Workers {
    std::vector<std::thread> threads;  // the helpers: all but the caller's
    std::mutex lock;
    std::condition_variable wake, done;
    std::atomic<uint64_t> round{0};  // a new loop to share
    std::atomic<bool> stopping{false};
    int sleeping = 0;  // helpers waiting on `wake`, under `lock`
    // The loop under way.
    const std::function<void(size_t, size_t)>* job = nullptr;
    size_t total = 0, grain = 1;
    std::atomic<size_t> next{0};
    std::atomic<int> busy{0};  // helper threads still on this loop

    ~Workers() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }
};

namespace {

constexpr int kAwake = 20000;  // looks before sleeping

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

void takeSlices(Workers& w) {
    for (;;) {
        const size_t begin = w.next.fetch_add(w.grain);
        if (begin >= w.total) return;
        (*w.job)(begin, std::min(begin + w.grain, w.total));
    }
}

void helper(Workers& w) {
    uint64_t seen = 0;
    for (;;) {
        uint64_t now = w.round.load(std::memory_order_acquire);
        for (int k = 0; k < kAwake && now == seen && !w.stopping; ++k) {
            pause();
            now = w.round.load(std::memory_order_acquire);
        }
        if (now == seen) {
            std::unique_lock<std::mutex> hold(w.lock);
            ++w.sleeping;
            w.wake.wait(hold, [&] { return w.stopping || w.round.load() != seen; });
            --w.sleeping;
            now = w.round.load();
        }
        if (w.stopping) return;
        seen = now;
        takeSlices(w);
        if (w.busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard<std::mutex> hold(w.lock);
            w.done.notify_one();
        }
    }
}

}  // namespace

std::shared_ptr<Workers> makeWorkers(int threads) {
    auto w = std::make_shared<Workers>();
#ifndef __EMSCRIPTEN__  // the browser build has no threads
    for (int k = 1; k < threads; ++k) w->threads.emplace_back(helper, std::ref(*w));
#else
    (void)threads;
#endif
    return w;
}

int workerCount(const Workers& w) { return static_cast<int>(w.threads.size()) + 1; }

void shareOut(Workers& w, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job) {
    grain = std::max<size_t>(grain, 1);
    if (w.threads.empty() || count <= grain) {
        for (size_t begin = 0; begin < count; begin += grain) job(begin, std::min(begin + grain, count));
        return;
    }
    w.job = &job;
    w.total = count;
    w.grain = grain;
    w.next = 0;
    w.busy = static_cast<int>(w.threads.size());
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.round.fetch_add(1, std::memory_order_release);
        if (w.sleeping > 0) w.wake.notify_all();
    }
    takeSlices(w);
    for (int k = 0; k < kAwake && w.busy.load(std::memory_order_acquire) != 0; ++k) pause();
    if (w.busy.load(std::memory_order_acquire) != 0) {
        std::unique_lock<std::mutex> hold(w.lock);
        w.done.wait(hold, [&] { return w.busy.load() == 0; });
    }
    w.job = nullptr;
}

}  // namespace vorendal
