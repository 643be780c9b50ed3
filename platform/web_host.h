// What the page's pieces give each other, by concern: the page's record,
// the host (opening, the idle passes, the waits), video (presenting) and
// input (pointer, keys, controllers, touch controls). Nothing but the
// page's own files includes this.
#pragma once

#include "platform/key_queue.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/pointer.h"
#include "platform/pointer_hide.h"
#include "platform/web.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace platform::web {

constexpr double kRefreshMs = 1000.0 / 60;
constexpr int kKeyNameSize = 64;

struct Page {
    platform::Frame frame{};
    bool open = false;

    // What the canvas shows, to send only what changed.
    uint8_t shown[platform::kHeight][platform::kWidth] = {};
    uint8_t shownPalette[16][3] = {};
    bool repaintAll = true;
    uint32_t rgba[platform::kHeight][platform::kWidth] = {};  // the canvas's pixels

    double lastPresent = -1e9;
    double lastYield = 0;
    double lastActivity = 0;

    platform::Pointer pointer;

    platform::PointerHide pointerHide;

    platform::KeyQueue keys;
    char keyName[kKeyNameSize] = {};

    platform::PadInput pad;
    int historyKeys = 0;  // bit 0 Left undoes, bit 1 Right redoes
    int focusShown = -1;  // focus | historyKeys << 2, as the page's buttons were last told
    // A page cannot move the pointer: where a controller's step put it, an
    // arrow is drawn over the frame, until the pointer itself moves.
    bool padArrow = false;
    int padArrowX = 0, padArrowY = 0;
    bool padArrowShown = false;  // as last painted

    bool storageOpen = false;
    bool textWanted = false;  // the game reads a typed name

    double changeAt = -1;  // time of day of the next timed change, or -1

    platform::GameKeeper keeper = nullptr;

    // The files brought in, those of one drop, choice or launch together:
    // name, bytes.
    std::deque<std::vector<std::pair<std::string, std::string>>> filesIn;
};

Page& page();

// ---- Host: the waits ----

// Hands control to the browser for ms milliseconds or until input.
void wait(double ms);
// The busy reads: a loop that reads without ever idling still lets the
// page's events in.
void poll();

// ---- Video: presenting ----

void present(double now);
void presentIfDue(double now);

// ---- Input: pointer, keys, controllers, touch controls ----

// No input waiting, the pointer shown; the page's controllers watched and
// its touch controls set up: as the page opens.
void openInput();
// Shows or hides the page's pointer as the hide counter asks; a busy
// loop (not settled) leaves a fresh change for later.
void applyPointer(double now, bool settled);
// The page's touch controls that act where the loop rests, shown.
void showFocus();

}  // namespace platform::web
