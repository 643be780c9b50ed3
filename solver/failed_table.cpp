#include "solver/failed_table.h"

#include <algorithm>

namespace vorendal::solver {

void resetTable(FailedTable& t, int bits) {
    bits = std::clamp(bits, 0, 28);
    const size_t words = bits >= 2 ? size_t{2} << bits : 0;
    if (words == 0) {
        t.keys.reset();
        t.words = 0;
        return;
    }
    if (t.keys && t.words == words && t.keys.use_count() == 1) {
        for (size_t k = 0; k < words; ++k) t.keys[k].store(0, std::memory_order_relaxed);
        return;
    }
    t.keys.reset(new std::atomic<uint64_t>[words]);
    for (size_t k = 0; k < words; ++k) t.keys[k].store(0, std::memory_order_relaxed);
    t.words = words;
}

void shareTable(FailedTable& to, const FailedTable& from) {
    to.keys = from.keys;
    to.words = from.words;
}

// Buckets of four keys of two words each: the hash and the check crossed
// (hash ^ check, check; both 0 a free slot). Threads sharing the table
// write the two words apart, so a slot may be read half old, half new: such
// a pair matches no key but by a chance of one in 2^64, the same as any
// two positions that share a hash. A full bucket gives up one of its keys,
// so the table never grows.
bool knownToFail(const FailedTable& t, uint64_t h, uint64_t c) {
    if (t.words == 0) return false;
    const size_t buckets = t.words / 8;
    const std::atomic<uint64_t>* b = &t.keys[((h >> 7) & (buckets - 1)) * 8];
    const uint64_t x = h ^ c;
    for (size_t k = 0; k < 8; k += 2)
        if (b[k].load(std::memory_order_relaxed) == x && b[k + 1].load(std::memory_order_relaxed) == c) return true;
    return false;
}

void noteFailure(FailedTable& t, uint64_t h, uint64_t c) {
    if (t.words == 0) return;
    const size_t buckets = t.words / 8;
    std::atomic<uint64_t>* b = &t.keys[((h >> 7) & (buckets - 1)) * 8];
    const uint64_t x = h ^ c;
    auto word = [&](size_t k) { return b[k].load(std::memory_order_relaxed); };
    auto put = [&](size_t k, uint64_t first, uint64_t second) {
        b[k].store(first, std::memory_order_relaxed);
        b[k + 1].store(second, std::memory_order_relaxed);
    };
    for (size_t k = 0; k < 8; k += 2)
        if ((word(k) | word(k + 1)) == 0 || (word(k) == x && word(k + 1) == c)) return put(k, x, c);
    // Full: move the others up and put the newest first.
    for (size_t k = 6; k >= 2; k -= 2) put(k, word(k - 2), word(k - 1));
    put(0, x, c);
}

}  // namespace vorendal::solver
