// The table of positions known to fail, by their two keys. It holds a
// fixed number of keys and forgets the oldest of a bucket when it is full:
// a position it forgets is only searched again. Depth-first searches on
// threads of their own may share one table (shareTable): each reads and
// writes it without locks, and what one proves the others know at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorendal::solver {

struct FailedTable {
    // Two words a key, both 0 free; none: no table.
    std::shared_ptr<std::atomic<uint64_t>[]> keys;
    size_t words = 0;
};

// Empties the table to 2^bits keys (none below 2 bits), keeping its memory
// when the size stays and no other search shares it.
void resetTable(FailedTable& t, int bits);

// `to` uses the keys of `from` from now on, as long as either lives.
void shareTable(FailedTable& to, const FailedTable& from);

bool knownToFail(const FailedTable& t, uint64_t hash, uint64_t check);
void noteFailure(FailedTable& t, uint64_t hash, uint64_t check);

}  // namespace vorendal::solver
