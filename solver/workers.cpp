#include "solver/workers.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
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
    // The loop under way. A helper takes part only while it is open; the
    // caller closes it once every slice is taken, and then waits only for
    // the helpers still at work on one, not for those yet to wake.
    const std::function<void(size_t, size_t)>* job = nullptr;
    size_t total = 0, grain = 1;
    std::atomic<size_t> next{0};
    std::atomic<bool> open{false};
    std::atomic<int> busy{0};  // helpers inside the loop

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

// Each take is a share of what is left, a whole number of grains: at
// first every thread gets a long run of indices in a row, which it reads
// and writes in order, and the slices shrink to one grain near the end,
// so that no thread is left alone long with the last of them.
void takeSlices(Workers& w) {
    const size_t parties = w.threads.size() + 1;
    size_t begin = w.next.load();
    for (;;) {
        size_t size = 0;
        do {
            if (begin >= w.total) return;
            size = std::max(w.grain, (w.total - begin) / parties / w.grain * w.grain);
        } while (!w.next.compare_exchange_weak(begin, begin + size));
        (*w.job)(begin, std::min(begin + size, w.total));
        begin = w.next.load();
    }
}

#ifndef __EMSCRIPTEN__  // the browser build has no threads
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
        // In first, then look: the caller closes first, then looks.
        w.busy.fetch_add(1);
        if (w.open.load()) takeSlices(w);
        if (w.busy.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> hold(w.lock);
            w.done.notify_one();
        }
    }
}
#endif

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

namespace {

// The loop on the caller's thread alone.
void runHere(size_t count, size_t grain, const std::function<void(size_t, size_t)>& job) {
    for (size_t begin = 0; begin < count; begin += grain) job(begin, std::min(begin + grain, count));
}

}  // namespace

void shareOut(Workers* w, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job) {
    if (w) return shareOut(*w, count, grain, job);
    runHere(count, std::max<size_t>(grain, 1), job);
}

void shareOut(Workers& w, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job) {
    grain = std::max<size_t>(grain, 1);
    if (w.threads.empty() || count <= grain) return runHere(count, grain, job);
    w.job = &job;
    w.total = count;
    w.grain = grain;
    w.next = 0;
    w.open.store(true);
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.round.fetch_add(1, std::memory_order_release);
        if (w.sleeping > 0) w.wake.notify_all();
    }
    takeSlices(w);
    w.open.store(false);
    for (int k = 0; k < kAwake && w.busy.load() != 0; ++k) pause();
    if (w.busy.load() != 0) {
        std::unique_lock<std::mutex> hold(w.lock);
        w.done.wait(hold, [&] { return w.busy.load() == 0; });
    }
    w.job = nullptr;
}

namespace {

// Where the keep-th key is sought: the keys under lo (below of them) are
// all chosen, and the keep-th lies in [lo, hi], which holds inRange keys.
struct KeyWindow {
    uint64_t lo, hi;
    size_t below, inRange;
};

// The smallest and the largest key but those of all ones.
KeyWindow wholeRange(Workers* w, const std::vector<uint64_t>& keys, const Slices& slices) {
    std::vector<uint64_t> low(slices.count, UINT64_MAX), high(slices.count, 0);
    shareOut(w, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            uint64_t l = UINT64_MAX, h = 0;  // kept apart from the others' until the end
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) {
                if (keys[i] == UINT64_MAX) continue;
                l = std::min(l, keys[i]);
                h = std::max(h, keys[i]);
            }
            low[k] = l;
            high[k] = h;
        }
    });
    return {*std::min_element(low.begin(), low.end()), *std::max_element(high.begin(), high.end()), 0,
            keys.size()};
}

// Counts the keys of the window in buckets, the threads counting slices
// of them, and narrows it to the bucket of the keep-th, until few enough
// are left to pick it from directly.
void narrowByBuckets(Workers* w, const std::vector<uint64_t>& keys, const Slices& slices, size_t keep,
                     KeyWindow& r) {
    constexpr int kBucketBits = 8;
    constexpr size_t kBuckets = size_t{1} << kBucketBits, kFew = 1 << 12;
    std::vector<uint32_t> counts;
    while (r.lo < r.hi && r.inRange > kFew) {
        const uint64_t lo = r.lo, hi = r.hi;
        const int shift = std::max(0, static_cast<int>(std::bit_width(hi - lo)) - kBucketBits);
        counts.assign(slices.count * kBuckets, 0u);
        shareOut(w, slices.count, 1, [&](size_t first, size_t last) {
            for (size_t k = first; k < last; ++k)
                for (size_t i = slices.begin(k); i < slices.end(k); ++i)
                    if (keys[i] >= lo && keys[i] <= hi) ++counts[k * kBuckets + ((keys[i] - lo) >> shift)];
        });
        size_t bucket = 0;
        for (;; ++bucket) {
            r.inRange = 0;
            for (size_t k = 0; k < slices.count; ++k) r.inRange += counts[k * kBuckets + bucket];
            if (r.below + r.inRange >= keep) break;
            r.below += r.inRange;
        }
        r.lo += uint64_t{bucket} << shift;
        const uint64_t width = uint64_t{1} << shift;
        if (r.hi - r.lo >= width) r.hi = r.lo + width - 1;
    }
}

// The few keys left in the window, gathered and the keep-th picked out:
// then lo is the keep-th key itself.
void pickFromFew(Workers* w, const std::vector<uint64_t>& keys, const Slices& slices, size_t keep, KeyWindow& r) {
    const uint64_t lo = r.lo, hi = r.hi;
    std::vector<std::vector<uint64_t>> found(slices.count);
    shareOut(w, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k)
            for (size_t i = slices.begin(k); i < slices.end(k); ++i)
                if (keys[i] >= lo && keys[i] <= hi) found[k].push_back(keys[i]);
    });
    std::vector<uint64_t> rest;
    for (const std::vector<uint64_t>& f : found) rest.insert(rest.end(), f.begin(), f.end());
    const auto nth = rest.begin() + static_cast<std::ptrdiff_t>(keep - r.below - 1);
    std::nth_element(rest.begin(), nth, rest.end());
    r.lo = *nth;
    for (uint64_t v : rest) r.below += v < r.lo;
}

// Every key under the keep-th, and as many equal to it as are wanted,
// the lower indices first.
void takeUpTo(Workers* w, const std::vector<uint64_t>& keys, const Slices& slices, size_t keep, const KeyWindow& r,
              std::vector<uint32_t>& chosen) {
    const uint64_t lo = r.lo;
    std::vector<size_t> under(slices.count, 0), equal(slices.count, 0);
    shareOut(w, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            size_t u = 0, e = 0;
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) {
                u += keys[i] < lo;
                e += keys[i] == lo;
            }
            under[k] = u;
            equal[k] = e;
        }
    });
    std::vector<size_t> ties(slices.count), place(slices.count);
    size_t ahead = 0, tiesLeft = keep - r.below;
    for (size_t k = 0; k < slices.count; ++k) {
        place[k] = ahead;
        ties[k] = std::min(tiesLeft, equal[k]);
        tiesLeft -= ties[k];
        ahead += under[k] + ties[k];
    }
    chosen.resize(keep);
    shareOut(w, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            size_t at = place[k], tied = ties[k];
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) {
                if (keys[i] == lo && tied > 0) {
                    --tied;
                } else if (keys[i] >= lo) {
                    continue;
                }
                chosen[at++] = static_cast<uint32_t>(i);
            }
        }
    });
}

}  // namespace

// The keep-th key is found by counting the keys in buckets of a narrowing
// range, the threads counting slices of them, until few enough are left in
// range to pick it from directly.
void chooseSmallest(Workers* w, const std::vector<uint64_t>& keys, size_t keep, std::vector<uint32_t>& chosen) {
    const size_t n = keys.size();
    chosen.clear();
    if (keep >= n) {
        for (size_t i = 0; i < n; ++i) chosen.push_back(static_cast<uint32_t>(i));
        return;
    }
    if (keep == 0) return;
    const Slices slices(n);
    KeyWindow r = wholeRange(w, keys, slices);
    narrowByBuckets(w, keys, slices, keep, r);
    if (r.lo < r.hi) pickFromFew(w, keys, slices, keep, r);
    takeUpTo(w, keys, slices, keep, r, chosen);
}

}  // namespace vorendal
