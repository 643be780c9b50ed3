// A few threads that share out one loop between them: the solver's beam
// plays and scores the positions of one move count this way. Each index
// is done once, by one thread; the caller's thread takes part and the call
// returns when all are done.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace vorendal {

struct Workers;

// `threads` in all, the caller's included; 1 or less runs every loop on
// the caller's thread alone.
std::shared_ptr<Workers> makeWorkers(int threads);
int workerCount(const Workers& w);

// Calls job(begin, end) over [0, count) in slices of `grain` indices.
void shareOut(Workers& w, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job);

}  // namespace vorendal
