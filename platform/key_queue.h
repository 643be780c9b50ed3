// Keys as the game reads them, shared by the machines: how a key is
// spelled, and the keys waiting for the game, oldest first.
#pragma once

#include <deque>
#include <string>
#include <utility>

namespace platform {

// A key as readKey returns it: one character for an ordinary key,
// character 0 and the PC scan code for an extended key.
inline std::string plainKey(char c) { return std::string(1, c); }
inline std::string extendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// The PC scan codes the game reads, the second character of an extended
// key: the arrows (the keypad's too, with Num Lock off) and F10.
constexpr char kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kF10 = 68;
// The control characters the game reads as plain keys.
constexpr char kEnter = 13, kEscape = 27, kBackspace = 8, kCtrlC = 3;

// The key that opens the game screen's first pull-down from the keys.
inline const std::string kMenuKey = extendedKey(kF10);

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
