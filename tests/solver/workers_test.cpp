#include "solver/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace vorendal {
namespace {

// Every index once, whatever the count, the slices and the threads, and
// loop after loop on the same threads (some of which have gone to sleep).
TEST(Workers, ShareOutDoesEveryIndexOnce) {
    for (int threads : {1, 2, 5}) {
        const auto w = makeWorkers(threads);
        EXPECT_EQ(workerCount(*w), threads);
        for (size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{64}, size_t{1000}, size_t{4099}}) {
            for (size_t grain : {size_t{1}, size_t{16}, size_t{5000}}) {
                std::vector<std::atomic<int>> seen(count);
                shareOut(*w, count, grain, [&](size_t begin, size_t end) {
                    EXPECT_LT(begin, end);
                    // Whole grains, but for the last slice.
                    EXPECT_EQ(begin % grain, 0u);
                    EXPECT_TRUE((end - begin) % grain == 0 || end == count);
                    for (size_t k = begin; k < end; ++k) ++seen[k];
                });
                for (size_t k = 0; k < count; ++k) ASSERT_EQ(seen[k].load(), 1) << threads << " " << count << " " << grain;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

// The helpers do take part: with two threads, two slices that wait for
// each other can only finish when they run at once.
TEST(Workers, TheHelpersRunBesideTheCaller) {
    const auto w = makeWorkers(2);
    std::atomic<int> arrived{0};
    std::atomic<bool> met[2] = {false, false};
    shareOut(*w, 2, 1, [&](size_t begin, size_t) {
        ++arrived;
        const auto start = std::chrono::steady_clock::now();
        while (arrived.load() < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::yield();
        met[begin] = arrived.load() == 2;
    });
    EXPECT_TRUE(met[0]);
    EXPECT_TRUE(met[1]);
}

// The smallest keys, ties to the lower index, listed by index: as a sort
// would choose them, on one thread or several, with keys spread wide or
// crowded into a few values (many ties), a few to be left out always, and
// counts big enough for the counting rounds.
TEST(Workers, ChooseSmallestPicksWhatASortPicks) {
    std::mt19937_64 random(7);
    for (int threads : {1, 4}) {
        const auto w = makeWorkers(threads);
        for (size_t n : {size_t{0}, size_t{5}, size_t{5000}, size_t{300000}}) {
            for (uint64_t spread : {uint64_t{3}, uint64_t{1000}, UINT64_MAX / 2}) {
                std::vector<uint64_t> keys(n);
                size_t others = 0;
                for (uint64_t& k : keys) {
                    k = random() % 50 == 0 ? UINT64_MAX : random() % spread << 7;
                    others += k != UINT64_MAX;
                }
                std::vector<uint32_t> order(n);
                for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
                std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
                // Also exactly the keys of the smallest value: the keep-th is
                // the last of a run of ties.
                const size_t lowest = n == 0 ? 0 : static_cast<size_t>(std::count(keys.begin(), keys.end(), keys[order[0]]));
                for (size_t keep : {size_t{0}, size_t{1}, others / 3, lowest, others}) {
                    if (keep > others) continue;
                    std::vector<uint32_t> expected(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(keep));
                    std::sort(expected.begin(), expected.end());
                    std::vector<uint32_t> chosen;
                    chooseSmallest(w.get(), keys, keep, chosen);
                    EXPECT_EQ(chosen, expected) << threads << " threads, " << n << " keys, spread " << spread
                                                << ", keep " << keep;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vorendal
