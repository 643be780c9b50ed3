// A few threads that share out one loop between them: the solver's beam
// plays and scores the positions of one move count this way. Each index
// is done once, by one thread; the caller's thread takes part and the call
// returns when all are done.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vorendal {

struct Workers;

// `threads` in all, the caller's included; 1 or less runs every loop on
// the caller's thread alone.
std::shared_ptr<Workers> makeWorkers(int threads);
int workerCount(const Workers& w);

// Calls job(begin, end) over [0, count) in slices of whole grains (the
// last may be short): long ones first, then shorter, down to one grain.
void shareOut(Workers& w, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job);
// The same, on the caller's thread alone when there are no workers.
void shareOut(Workers* w, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job);

// A loop over n things cut into slices in order, for the threads to take
// one at a time: at least 1024 things a slice and at most 64 slices.
struct Slices {
    size_t count, size, n;
    explicit Slices(size_t things)
        : count(std::clamp<size_t>(things / 1024, 1, 64)), size((things + count - 1) / count), n(things) {}
    size_t begin(size_t k) const { return std::min(n, k * size); }
    size_t end(size_t k) const { return std::min(n, (k + 1) * size); }
};

// The `keep` smallest of the keys, a tie going to the lower index: their
// indices, lowest first, in `chosen`. A key of all ones is never chosen,
// and keep is at most the count of the others. The same choice and order
// on any count of threads (w may be null).
void chooseSmallest(Workers* w, const std::vector<uint64_t>& keys, size_t keep, std::vector<uint32_t>& chosen);

}  // namespace vorendal
