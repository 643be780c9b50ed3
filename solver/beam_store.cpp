// The beam's table of candidates (see Beam::shards): a level's candidates
// by key, so that a position reached twice counts once, filed one at a
// time or a batch at once by shards on the worker threads.
#include "solver/beam_store.h"

#include <algorithm>
#include <array>

#include "solver/search.h"
#include "solver/workers.h"

namespace vorendal::solver {

namespace {

constexpr int kShardBits = 6;  // the table of candidates in 64 shards
constexpr size_t kShards = size_t{1} << kShardBits;

size_t shardOf(uint64_t hash) { return static_cast<size_t>(hash >> (64 - kShardBits)); }

using Shard = Beam::Shard;

// What a slot holds: a candidate filed, or one of the batch being filed.
Candidate& slotCandidate(Beam& b, Candidate* batch, int32_t v) {
    return v >= 0 ? b.candidates[static_cast<size_t>(v)] : batch[-2 - v];
}

constexpr Beam::Slot kFreeSlot{-1, 0};

// Room in a shard for `more` keys, leaving it at most half full.
void makeRoom(Shard& sh, size_t more) {
    if ((sh.used + more) * 2 < sh.slots.size()) return;
    size_t size = std::max<size_t>(sh.slots.size(), 16);
    while ((sh.used + more) * 2 >= size) size *= 2;
    std::vector<Beam::Slot> old(size, kFreeSlot);
    old.swap(sh.slots);
    const size_t mask = size - 1;
    for (const Beam::Slot& slot : old) {
        if (slot.at == -1) continue;
        size_t at = slot.low & mask;
        while (sh.slots[at].at != -1) at = (at + 1) & mask;
        sh.slots[at] = slot;
    }
}

// The slot of a candidate's key: the key's own, or the free one it goes to.
size_t findSlot(Beam& b, const Shard& sh, const Candidate& c,
                Candidate* batch) {
    const size_t mask = sh.slots.size() - 1;
    const uint32_t low = static_cast<uint32_t>(c.hash);
    size_t at = low & mask;
    for (; sh.slots[at].at != -1; at = (at + 1) & mask) {
        if (sh.slots[at].low != low) continue;
        const Candidate& old = slotCandidate(b, batch, sh.slots[at].at);
        if (old.hash == c.hash && old.check == c.check) return at;
    }
    return at;
}

using ShardStarts = std::array<size_t, kShards + 1>;

// The batch sorted by shard, in order within each (a counting sort):
// b.bulkOrder holds its indices, those of shard h from start[h] on, and
// b.bulkPlace the place of each in b.bulkOrder.
ShardStarts sortByShard(Search& s, Candidate* batch, size_t n, const Slices& slices) {
    Beam& b = s.beam;
    std::vector<size_t>& count = b.bulkCount;
    count.assign(slices.count * kShards, 0);
    shareOut(s.workers.get(), slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            std::array<size_t, kShards> here{};  // apart from the other threads' until the end
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) ++here[shardOf(batch[i].hash)];
            std::copy(here.begin(), here.end(), &count[k * kShards]);
        }
    });
    ShardStarts start{};
    size_t at = 0;
    for (size_t h = 0; h < kShards; ++h) {
        start[h] = at;
        for (size_t k = 0; k < slices.count; ++k) {
            const size_t here = count[k * kShards + h];
            count[k * kShards + h] = at;
            at += here;
        }
    }
    start[kShards] = n;
    std::vector<uint32_t>& order = b.bulkOrder;
    std::vector<uint32_t>& place = b.bulkPlace;
    order.resize(n);
    place.resize(n);
    shareOut(s.workers.get(), slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            std::array<size_t, kShards> next;
            std::copy_n(&count[k * kShards], kShards, next.begin());
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) {
                const size_t at = next[shardOf(batch[i].hash)]++;
                order[at] = static_cast<uint32_t>(i);
                place[i] = static_cast<uint32_t>(at);
            }
        }
    });
    return start;
}

constexpr uint32_t kNotFresh = UINT32_MAX;

// Each shard files its keys. A new one waits in the batch for its place:
// b.bulkSlot holds its slot, kNotFresh for a key filed before. It is
// written in the order of b.bulkOrder, so that each thread writes a
// stretch of its own.
void fileByShard(Search& s, Candidate* batch, size_t n, const ShardStarts& start) {
    Beam& b = s.beam;
    const std::vector<uint32_t>& order = b.bulkOrder;
    std::vector<uint32_t>& slot = b.bulkSlot;
    slot.resize(n);
    shareOut(s.workers.get(), kShards, 1, [&](size_t first, size_t last) {
        for (size_t h = first; h < last; ++h) {
            Shard& sh = b.shards[h];
            makeRoom(sh, start[h + 1] - start[h]);
            size_t added = 0;
            for (size_t k = start[h]; k < start[h + 1]; ++k) {
                const uint32_t i = order[k];
                const size_t where = findSlot(b, sh, batch[i], batch);
                const int32_t v = sh.slots[where].at;
                if (v == -1) {
                    sh.slots[where] = {-2 - static_cast<int32_t>(i), static_cast<uint32_t>(batch[i].hash)};
                    ++added;
                    slot[k] = static_cast<uint32_t>(where);
                    continue;
                }
                slot[k] = kNotFresh;
                Candidate& old = slotCandidate(b, batch, v);
                if (batch[i].score < old.score) old = batch[i];
            }
            sh.used += added;
        }
    });
}

// The new ones join in batch order, and their slots point to them.
void addFresh(Search& s, const Candidate* batch, const Slices& slices) {
    Beam& b = s.beam;
    const std::vector<uint32_t>& slot = b.bulkSlot;
    const std::vector<uint32_t>& place = b.bulkPlace;
    std::vector<size_t> before(slices.count + 1, 0);
    shareOut(s.workers.get(), slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            size_t here = 0;
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) here += slot[place[i]] != kNotFresh;
            before[k + 1] = here;
        }
    });
    before[0] = b.candidates.size();
    for (size_t k = 0; k < slices.count; ++k) before[k + 1] += before[k];
    b.candidates.resize(before[slices.count]);
    shareOut(s.workers.get(), slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            size_t next = before[k];
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) {
                const uint32_t at = slot[place[i]];
                if (at == kNotFresh) continue;
                b.candidates[next] = batch[i];
                b.shards[shardOf(batch[i].hash)].slots[at].at = static_cast<int32_t>(next++);
            }
        }
    });
}

}  // namespace

void addCandidate(Beam& b, const Candidate& c) {
    Shard& sh = b.shards[shardOf(c.hash)];
    makeRoom(sh, 1);
    const size_t at = findSlot(b, sh, c, nullptr);
    if (sh.slots[at].at >= 0) {
        Candidate& old = b.candidates[static_cast<size_t>(sh.slots[at].at)];
        if (c.score < old.score) old = c;
        return;
    }
    sh.slots[at] = {static_cast<int32_t>(b.candidates.size()), static_cast<uint32_t>(c.hash)};
    ++sh.used;
    b.candidates.push_back(c);
}

void clearShards(Search& s) {
    if (s.beam.shards.size() != kShards) {
        s.beam.shards.assign(kShards, {});
        return;
    }
    shareOut(s.workers.get(), kShards, 1, [&](size_t first, size_t last) {
        for (size_t h = first; h < last; ++h) {
            std::fill(s.beam.shards[h].slots.begin(), s.beam.shards[h].slots.end(), kFreeSlot);
            s.beam.shards[h].used = 0;
        }
    });
}

void addCandidates(Search& s, Candidate* batch, size_t n) {
    const Slices slices(n);
    const ShardStarts start = sortByShard(s, batch, n, slices);
    fileByShard(s, batch, n, start);
    addFresh(s, batch, slices);
}

}  // namespace vorendal::solver
