// The keys waiting for the game, shared by the machines: each key as
// readKey returns it, oldest first.
#pragma once

#include <deque>
#include <string>
#include <utility>

namespace platform {

struct KeyQueue {
    std::deque<std::string> keys;
};

inline void pushKey(KeyQueue& q, std::string key) { q.keys.push_back(std::move(key)); }

inline bool keyWaiting(const KeyQueue& q) { return !q.keys.empty(); }

// The oldest key, taken from the queue; "" when none is waiting.
inline std::string takeKey(KeyQueue& q) {
    if (q.keys.empty()) return {};
    std::string k = std::move(q.keys.front());
    q.keys.pop_front();
    return k;
}

}  // namespace platform
