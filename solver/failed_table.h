// The table of positions known to fail, by their two keys. It holds a
// fixed number of keys and forgets the oldest of a bucket when it is full:
// a position it forgets is only searched again.
#pragma once

#include <cstdint>
#include <vector>

namespace vorendal::solver {

struct FailedTable {
    std::vector<uint64_t> keys;  // two words a key, both 0 free; empty: no table
};

// Empties the table to 2^bits keys (none below 2 bits), keeping its memory
// when the size stays.
void resetTable(FailedTable& t, int bits);

bool knownToFail(const FailedTable& t, uint64_t hash, uint64_t check);
void noteFailure(FailedTable& t, uint64_t hash, uint64_t check);

}  // namespace vorendal::solver
