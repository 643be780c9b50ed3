// The pointer's hide counter, shared by the machines: 0 shows the
// pointer, each hide counts one down, each show one back up, never above
// 0. A window shows a change only once it has stood a moment, so that a
// hide undone at once never flickers; an idle pass shows it at once.
#pragma once

namespace platform {

// A change waits this long for its undoing before a busy loop shows it.
constexpr double kPointerSettleMs = 20;

struct PointerHide {
    int counter = 0;
    bool shown = true;      // what the screen shows
    double changedMs = 0;   // when the counter last came to 0 or left it
};

inline bool pointerWanted(const PointerHide& h) { return h.counter == 0; }

inline void showPointer(PointerHide& h, double nowMs) {
    if (h.counter < 0 && ++h.counter == 0) h.changedMs = nowMs;
}

inline void hidePointer(PointerHide& h, double nowMs) {
    if (h.counter-- == 0) h.changedMs = nowMs;
}

// Whether the screen has to show (h.shown) or hide the pointer now; a
// busy loop (not settled) leaves a change that is still fresh for later.
inline bool pointerChangeDue(PointerHide& h, double nowMs, bool settled) {
    const bool want = pointerWanted(h);
    if (want == h.shown) return false;
    if (!settled && nowMs - h.changedMs < kPointerSettleMs) return false;
    h.shown = want;
    return true;
}

}  // namespace platform
