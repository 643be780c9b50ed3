#include "model/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
                    EXPECT_LE(end - begin, grain);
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

}  // namespace
}  // namespace vorendal
