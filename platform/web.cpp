// The machine as a browser page: one canvas, the page's pointer and key
// events, Web Audio for the beep, the browser's storage for the files.
// This file opens and closes the page and runs the idle passes; the
// page's video, input, audio, files and kept games are in the files
// beside it (web_video.cpp, web_input.cpp, web_audio.cpp, web_files.cpp,
// web_kept.cpp), and the page's side of each in its .js.
//
// The game polls; the page's events arrive only while it waits, so every
// wait hands control back to the browser (the program is built with
// ASYNCIFY) and wakes on the next input or when its time has run out. The
// frame goes to the canvas through the palette, at most once per display
// refresh; the page scales the canvas to fit the window, with sharp pixels
// from one device pixel a frame pixel up.
#include "platform/local_time.h"
#include "platform/page_fit.h"
#include "platform/platform.h"
#include "platform/web_host.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>

namespace {

// An idle pass sleeps until input, or until the screen changes by time
// alone. While a button is held (a loop may repeat what it does) it
// waits this long at most; longer once nothing has happened for a while.
constexpr double kHeldWaitMs = 8;
constexpr double kRestWaitMs = 50;
constexpr double kRestAfterMs = 1000;
// Work that does not wait still gives the page its events this often.
constexpr double kWorkSliceMs = 25;
// Busy reads of buttons and keys do the same, more seldom.
constexpr double kBusySliceMs = 50;

}  // namespace

// ---- The page's side (web_page.js) ----

extern "C" {
// Sets up the canvas and the page's event handlers; 0 without a canvas.
int webOpen();
void webClose();
// Waits ms milliseconds (without end when below 0), or until the next input.
void webWait(double ms);
// Waits for the next display refresh, or a tenth of a second at most.
void webNextRefresh();
}

namespace platform::web {

Page& page() {
    static Page p;
    return p;
}

void wait(double ms) {
    webWait(ms);
    page().lastYield = emscripten_get_now();
}

void poll() {
    Page& s = page();
    if (!s.open) return;
    const double now = emscripten_get_now();
    if (now - s.lastYield < kBusySliceMs) return;
    applyPointer(now, false);
    presentIfDue(now);
    wait(0);
}

}  // namespace platform::web

using platform::web::Page;
using platform::web::page;

// ---- Called by the page ----

extern "C" {

// The frame on the page (platform/page_fit.h), all in device pixels: its
// width, its height, 1 when sharp, and how far it moves left and down
// off its centred place, at the address returned.
EMSCRIPTEN_KEEPALIVE const double* webFitFrame(double width, double height, double cornerWidth, double cornerHeight,
                                               double controlsWidth, double controlsHeight) {
    static double answer[5];
    const platform::PageFit f =
        platform::fitFrame({width, height, cornerWidth, cornerHeight, controlsWidth, controlsHeight});
    answer[0] = f.width;
    answer[1] = f.height;
    answer[2] = f.sharp ? 1 : 0;
    answer[3] = f.left;
    answer[4] = f.down;
    return answer;
}

}  // extern "C"

namespace platform {

using web::kRefreshMs;
using web::present;
using web::presentIfDue;
using web::wait;

bool openDisplay() {
    Page& s = page();
    if (s.open) return true;
    if (!webOpen()) return false;
    s.open = true;
    web::openInput();
    s.repaintAll = true;
    const double now = emscripten_get_now();
    present(now);
    s.lastYield = now;
    return true;
}

void closeDisplay() {
    Page& s = page();
    if (!s.open) return;
    webClose();
    s.open = false;
}

double timeOfDay() { return localSecondsSinceMidnight(); }

void fatalMessage(std::string_view text) {
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

void idle(bool workPending) {
    Page& s = page();
    if (!s.open) return;
    web::showFocus();
    const double now = emscripten_get_now();
    web::applyPointer(now, true);
    presentIfDue(now);
    if (workPending) {
        if (now - s.lastYield >= kWorkSliceMs) wait(0);
        return;
    }
    double ms = -1;
    if (queuedButtons(s.pointer) != 0) ms = now - s.lastActivity < kRestAfterMs ? kHeldWaitMs : kRestWaitMs;
    // Input the game has still to read does not wait for more.
    if (!s.pointer.changes.empty() || keyWaiting(s.keys) || !s.pad.presses.empty()) ms = 0;
    if (s.changeAt >= 0) {
        double until = std::fmod((s.changeAt - timeOfDay()) * 1000, 86400e3);
        if (until < 0) until += 86400e3;
        // A change that came due a moment ago.
        if (until > 86000e3) until = 0;
        if (ms < 0 || until < ms) ms = until;
        s.changeAt = -1;
    }
    if (s.frame.changed || s.repaintAll) {
        const double left = s.lastPresent + kRefreshMs - now;
        if (ms < 0 || left < ms) ms = left < 0 ? 0 : left;
    }
    wait(ms);
}

void nextChangeAt(double time) { page().changeAt = time; }

void paceFrame() {
    Page& s = page();
    if (!s.open) return;
    webNextRefresh();
    const double now = emscripten_get_now();
    s.lastYield = now;
    web::applyPointer(now, false);
    if (s.frame.changed || s.repaintAll) present(now);
}

void presentNow() {
    Page& s = page();
    if (!s.open || !(s.frame.changed || s.repaintAll)) return;
    present(emscripten_get_now());
    // The browser shows the canvas only once the program gives it its
    // turn: one display refresh, the input that comes meanwhile left for
    // later.
    webNextRefresh();
    s.lastYield = emscripten_get_now();
}

bool stopping() { return false; }

}  // namespace platform
