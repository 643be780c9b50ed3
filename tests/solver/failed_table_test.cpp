// The table of failed positions, alone and shared between threads.
#include "solver/failed_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace vorendal::solver {
namespace {

TEST(FailedTable, KnowsWhatWasNotedByBothKeys) {
    FailedTable t;
    resetTable(t, 8);
    noteFailure(t, 0x1234'5678'9abc'def1ULL, 42);
    EXPECT_TRUE(knownToFail(t, 0x1234'5678'9abc'def1ULL, 42));
    // Same hash, another check: another position.
    EXPECT_FALSE(knownToFail(t, 0x1234'5678'9abc'def1ULL, 43));
    EXPECT_FALSE(knownToFail(t, 0x1234'5678'9abc'def3ULL, 42));
    // Five keys in one bucket of four: one is forgotten, never the newest.
    for (uint64_t k = 1; k <= 4; ++k) noteFailure(t, 0x1234'5678'9abc'def1ULL + (k << 16), k);
    int known = knownToFail(t, 0x1234'5678'9abc'def1ULL, 42);
    for (uint64_t k = 1; k <= 4; ++k) known += knownToFail(t, 0x1234'5678'9abc'def1ULL + (k << 16), k);
    EXPECT_EQ(known, 4);
    EXPECT_TRUE(knownToFail(t, 0x1234'5678'9abc'def1ULL + (4 << 16), 4));
    resetTable(t, 8);
    EXPECT_FALSE(knownToFail(t, 0x1234'5678'9abc'def1ULL + (4 << 16), 4));
    // No table: nothing is known.
    resetTable(t, 0);
    noteFailure(t, 5, 6);
    EXPECT_FALSE(knownToFail(t, 5, 6));
}

TEST(FailedTable, SharedTablesSeeEachOthersKeys) {
    FailedTable a, b;
    resetTable(a, 10);
    shareTable(b, a);
    noteFailure(a, 77, 1);
    noteFailure(b, 99, 2);
    EXPECT_TRUE(knownToFail(b, 77, 1));
    EXPECT_TRUE(knownToFail(a, 99, 2));
    // Emptying one of two that share it gives that one a table of its own
    // and leaves the other's keys alone.
    resetTable(b, 10);
    EXPECT_FALSE(knownToFail(b, 77, 1));
    EXPECT_TRUE(knownToFail(a, 77, 1));
    noteFailure(b, 55, 3);
    EXPECT_FALSE(knownToFail(a, 55, 3));
}

// A slot two threads wrote at once: the first word of one key, the second
// of another. Read back, it must not be taken for the hash of the one
// with the check of the other.
TEST(FailedTable, AHalfWrittenSlotIsNoKey) {
    FailedTable t;
    resetTable(t, 6);
    const uint64_t ha = 0x1234'5678'9abc'def0ULL, ca = 0x0fed'cba9'8765'4321ULL;
    const uint64_t hb = 0x7777'0000'1111'2222ULL, cb = 0x3333'4444'5555'6666ULL;
    noteFailure(t, ha, ca);
    ASSERT_TRUE(knownToFail(t, ha, ca));
    size_t slot = t.words;
    for (size_t k = 0; k < t.words; k += 2)
        if (t.keys[k + 1].load() == ca) slot = k;
    ASSERT_LT(slot, t.words) << "the key's second word is its check";
    t.keys[slot + 1].store(cb);  // the other thread's check, written over
    EXPECT_FALSE(knownToFail(t, ha, cb));
    EXPECT_FALSE(knownToFail(t, hb, cb));
    EXPECT_FALSE(knownToFail(t, ha, ca));
}

// Threads writing one small table at once, keys crowding its buckets:
// a key read back is one some thread noted, never the hash of one and the
// check of another.
TEST(FailedTable, ThreadsWritingAtOnceNeverMakeAKeyUp) {
    FailedTable shared;
    resetTable(shared, 6);
    constexpr int kThreads = 4, kKeys = 20000;
    // Thread k notes keys of its own; each hash goes with one check only.
    auto keyOf = [](int thread, int n) {
        const uint64_t h = (uint64_t{static_cast<uint32_t>(n)} * 0x9e37'79b9'7f4a'7c15ULL) ^ (uint64_t(thread) << 60);
        return std::pair<uint64_t, uint64_t>{h, h * 0xbf58'476d'1ce4'e5b9ULL + 1};
    };
    std::vector<std::thread> threads;
    std::vector<int> foreign(kThreads, 0), own(kThreads, 0);
    for (int k = 0; k < kThreads; ++k)
        threads.emplace_back([&, k] {
            FailedTable mine;
            shareTable(mine, shared);
            std::mt19937 rng(static_cast<uint32_t>(k));
            for (int n = 0; n < kKeys; ++n) {
                const auto [h, c] = keyOf(k, n);
                noteFailure(mine, h, c);
                own[k] += knownToFail(mine, h, c);
                // The hash of one key noted with the check of another: what
                // a slot written by two threads at once might hold.
                const int n1 = static_cast<int>(rng() % kKeys), n2 = (n1 + 1 + static_cast<int>(rng() % 7)) % kKeys;
                const uint64_t oh = keyOf(static_cast<int>(rng() % kThreads), n1).first;
                const uint64_t oc = keyOf(static_cast<int>(rng() % kThreads), n2).second;
                foreign[k] += knownToFail(mine, oh, oc);
            }
        });
    for (std::thread& t : threads) t.join();
    for (int k = 0; k < kThreads; ++k) {
        EXPECT_EQ(foreign[k], 0) << "thread " << k;
        EXPECT_GT(own[k], 0) << "thread " << k;
    }
}

}  // namespace
}  // namespace vorendal::solver
