// The mouse as the game polls it, shared by the window layers: button
// changes wait in a queue with the position they happened at, so that a
// press and its release are each seen however quickly they follow each
// other, while the position read between changes is the live one.
#pragma once

#include <deque>

namespace platform {

struct ButtonChange {
    int buttons;
    int x;
    int y;
};

struct Pointer {
    int liveX = 0, liveY = 0;  // where the pointer is now
    int buttons = 0;           // as last reported to the game
    int reportedX = 0, reportedY = 0;
    std::deque<ButtonChange> changes;
};

// The buttons as they will be once the game has read every change queued.
inline int queuedButtons(const Pointer& p) { return p.changes.empty() ? p.buttons : p.changes.back().buttons; }

// The pointer has moved to (x, y).
inline void pointerMoved(Pointer& p, int x, int y) {
    p.liveX = x;
    p.liveY = y;
}

// The buttons are now `buttons`, at (x, y); queued unless nothing changed.
inline void buttonsChanged(Pointer& p, int buttons, int x, int y) {
    pointerMoved(p, x, y);
    if (buttons == queuedButtons(p)) return;
    p.changes.push_back({buttons, x, y});
}

// The buttons for the game: the next queued change, or as they were.
inline int readButtons(Pointer& p) {
    if (!p.changes.empty()) {
        const ButtonChange c = p.changes.front();
        p.changes.pop_front();
        p.buttons = c.buttons;
        p.reportedX = c.x;
        p.reportedY = c.y;
    }
    return p.buttons;
}

// While changes are still queued, the place of the one last read.
inline int readX(const Pointer& p) { return p.changes.empty() ? p.liveX : p.reportedX; }
inline int readY(const Pointer& p) { return p.changes.empty() ? p.liveY : p.reportedY; }

// No button down and nothing queued, the pointer at (x, y).
inline void resetPointer(Pointer& p, int x, int y) {
    p = Pointer{};
    p.liveX = p.reportedX = x;
    p.liveY = p.reportedY = y;
}

}  // namespace platform
