#include "solver/failed_table.h"

#include <algorithm>
#include <cstddef>

namespace vorendal::solver {

void resetTable(FailedTable& t, int bits) {
    t.keys.clear();
    bits = std::clamp(bits, 0, 28);
    if (bits >= 2) t.keys.assign(size_t{2} << bits, 0);
}

// Buckets of four keys of two words each (the hash and the check; both 0
// marks a free slot). A full bucket gives up one of its keys, so the table
// never grows.
bool knownToFail(const FailedTable& t, uint64_t h, uint64_t c) {
    if (t.keys.empty()) return false;
    const size_t buckets = t.keys.size() / 8;
    const uint64_t* b = &t.keys[((h >> 7) & (buckets - 1)) * 8];
    for (size_t k = 0; k < 8; k += 2)
        if (b[k] == h && b[k + 1] == c) return true;
    return false;
}

void noteFailure(FailedTable& t, uint64_t h, uint64_t c) {
    if (t.keys.empty()) return;
    const size_t buckets = t.keys.size() / 8;
    uint64_t* b = &t.keys[((h >> 7) & (buckets - 1)) * 8];
    for (size_t k = 0; k < 8; k += 2)
        if ((b[k] | b[k + 1]) == 0 || (b[k] == h && b[k + 1] == c)) {
            b[k] = h;
            b[k + 1] = c;
            return;
        }
    // Full: move the others up and put the newest first.
    for (size_t k = 6; k >= 2; k -= 2) {
        b[k] = b[k - 2];
        b[k + 1] = b[k - 1];
    }
    b[0] = h;
    b[1] = c;
}

}  // namespace vorendal::solver
