// The beam's table of candidates, by key: a position reached twice counts
// once, keeping the better score.
#pragma once

#include <cstddef>

#include "solver/beam.h"

namespace vorendal::solver {

// Files a candidate under its key; a position met again keeps the better score.
void addCandidate(Beam& b, const Candidate& c);
// Files batch[0, n) just as addCandidate would, one after the other, with
// the shards shared out between the threads: each shard takes its keys in
// batch order, and the new ones join `candidates` in batch order.
void addCandidates(Search& s, Candidate* batch, size_t n);
// Empties the table of candidates, keeping its room; makes it on the first
// call.
void clearShards(Search& s);

}  // namespace vorendal::solver
