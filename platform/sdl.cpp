// The machine as a desktop window, on SDL2: opening and closing it, and
// the idle passes that fetch events, present and wait; events, pointer
// and keys. The window and what it shows are in sdl_video.cpp, the beep
// in sdl_audio.cpp.
#include "platform/platform.h"
#include "platform/key_queue.h"
#include "platform/local_time.h"
#include "platform/pointer.h"
#include "platform/pointer_hide.h"
#include "platform/sdl_host.h"
#include "platform/sdl_keys.h"

#define SDL_MAIN_HANDLED  // the game has its own main
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

using platform::sdl::Clock;

// Events are fetched from the system at most this often from the busy
// reads of buttons and keys; idle() always fetches.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);

struct Input {
    platform::Pointer pointer;
    platform::PointerHide pointerHide;
    platform::KeyQueue keys;
    platform::KeyTranslation keyTranslation;

    Clock::time_point lastPump{};
    Clock::time_point lastActivity{};  // last input
};

Input& input() {
    static Input in;
    return in;
}

// A time as the pointer's hide counter takes it.
double millisecondsOf(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// ---- Keys ----

void onKeyDown(const SDL_KeyboardEvent& e) {
    Input& s = input();
    platform::KeyPress k = platform::translateKeyDown(s.keyTranslation, e.keysym.sym,
                                                      e.keysym.scancode, e.keysym.mod, e.repeat);
    if (k.fullScreen) platform::sdl::toggleFullScreen();
    if (!k.key.empty()) pushKey(s.keys, std::move(k.key));
}

void onText(const char* text) {
    Input& s = input();
    for (std::string& k : platform::translateText(s.keyTranslation, text))
        pushKey(s.keys, std::move(k));
}

// ---- Events ----

int buttonBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

void requestClose() { pushKey(input().keys, platform::kCloseKey); }

void handle(const SDL_Event& e) {
    using namespace platform::sdl;
    Input& s = input();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            pointerMoved(s.pointer, frameX(e.motion.x), frameY(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = buttonBit(e.button.button);
            if (!bit) break;
            const int queued = queuedButtons(s.pointer);
            const int b = e.type == SDL_MOUSEBUTTONDOWN ? (queued | bit) : (queued & ~bit);
            buttonsChanged(s.pointer, b, frameX(e.button.x), frameY(e.button.y));
            break;
        }
        case SDL_KEYDOWN:
            onKeyDown(e.key);
            break;
        case SDL_TEXTINPUT:
            onText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    requestClose();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    windowResized();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    windowExposed();
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    readRefreshRate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_QUIT:  // asked by the system, not by the window
            requestClose();
            break;
        default:
            break;
    }
}

// The cheap pump of the busy reads.
void poll() {
    if (!platform::sdl::windowOpen()) return;
    auto now = Clock::now();
    if (platform::sdl::pumpDue(now)) platform::sdl::pump(now);
}

}  // namespace

namespace platform::sdl {

void resetInput() {
    Input& s = input();
    s.keys = KeyQueue{};
    s.pointerHide = PointerHide{};
    SDL_ShowCursor(SDL_ENABLE);
    SDL_StartTextInput();
}

void startInput(Clock::time_point now) {
    Input& s = input();
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    resetPointer(s.pointer, frameX(wx), frameY(wy));
    s.lastPump = now;
}

bool pumpDue(Clock::time_point now) { return now - input().lastPump >= kPumpInterval; }

void pump(Clock::time_point now) {
    Input& s = input();
    s.lastPump = now;
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        handle(e);
        any = true;
    }
    if (any) s.lastActivity = now;
    applyPointer(now, false);
    presentIfDue(now);
}

void applyPointer(Clock::time_point now, bool settled) {
    Input& s = input();
    if (pointerChangeDue(s.pointerHide, millisecondsOf(now), settled))
        SDL_ShowCursor(s.pointerHide.shown ? SDL_ENABLE : SDL_DISABLE);
}

Clock::time_point lastInput() { return input().lastActivity; }

void waitForEvent(int ms) {
    // Leaves the event that ends the wait in the queue for the next pump.
    // A wait that ran out has fetched events itself: nothing to pump yet.
    if (!SDL_WaitEventTimeout(nullptr, ms)) input().lastPump = Clock::now();
}

}  // namespace platform::sdl

namespace platform {

bool mousePresent() { return true; }

int mouseButtons() {
    poll();
    return readButtons(input().pointer);
}

int mouseX() { return readX(input().pointer); }
int mouseY() { return readY(input().pointer); }

void setMousePosition(int x, int y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    if (!sdl::warpPointer(x, y)) return;
    pointerMoved(input().pointer, x, y);
}

void pointerShow() { showPointer(input().pointerHide, millisecondsOf(Clock::now())); }

void pointerHide() { hidePointer(input().pointerHide, millisecondsOf(Clock::now())); }

bool pointerVisible() { return pointerWanted(input().pointerHide); }

std::string readKey() {
    poll();
    return takeKey(input().keys);
}

void textWanted(bool) {}

}  // namespace platform

namespace {

using platform::sdl::Clock;

// Longest sleep of an idle pass; longer once nothing has happened for a
// while (input wakes the wait at once either way).
constexpr int kIdleWaitMs = 8;
constexpr int kRestWaitMs = 50;
constexpr auto kRestAfter = std::chrono::seconds(1);

volatile std::sig_atomic_t gTerminate = 0;

extern "C" void onTerminate(int) { gTerminate = 1; }

void installSignalHandlers() {
#ifdef VORENDAL_POSIX
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    // A second signal ends the process the ordinary way.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
#else
    std::signal(SIGTERM, onTerminate);
    std::signal(SIGINT, onTerminate);
#endif
}

void quietLog(void*, int, SDL_LogPriority, const char*) {}

void sleepUntil(Clock::time_point t) {
    auto now = Clock::now();
    if (t > now) std::this_thread::sleep_for(t - now);
}

}  // namespace

namespace platform {

bool openDisplay() {
    if (sdl::windowOpen()) return true;
    installSignalHandlers();
    SDL_LogSetOutputFunction(quietLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window's own surface, updated rectangle by rectangle: a clock
    // tick sends a few hundred pixels, not the whole window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_APP_NAME, "Vorendal");

    // Video back ends that find no display may say so on stderr.
    if (!sdl::withoutStderr(sdl::createWindow)) {
        closeDisplay();
        return false;
    }
    sdl::readRefreshRate();

    sdl::resetInput();
    sdl::showWindow();
    auto now = Clock::now();
    sdl::present(now);
    sdl::startInput(now);
    return true;
}

void closeDisplay() {
    sdl::closeAudio();
    sdl::destroyWindow();
    SDL_Quit();
}

double timeOfDay() { return localSecondsSinceMidnight(); }

void announce(std::string_view) {}

void nextChangeAt(double) {}

void idle(bool workPending) {
    if (!sdl::windowOpen()) return;
    auto now = Clock::now();
    if (workPending) {
        if (sdl::pumpDue(now)) sdl::pump(now);
        sdl::applyPointer(now, true);
        return;
    }
    // Events already fetched must be handled before sleeping; otherwise a
    // pump less than a millisecond old is fresh enough.
    if (sdl::pumpDue(now) || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        sdl::pump(now);
    } else {
        sdl::presentIfDue(now);
    }
    sdl::applyPointer(now, true);
    sdl::releaseAudio(now);

    int waitMs = now - sdl::lastInput() < kRestAfter ? kIdleWaitMs : kRestWaitMs;
    if (sdl::presentPending()) {
        auto left = sdl::presentDueAt() - Clock::now();
        auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        if (ms < waitMs) waitMs = ms < 0 ? 0 : static_cast<int>(ms);
    }
    if (waitMs > 0 && !gTerminate) sdl::waitForEvent(waitMs);
}

void paceFrame() {
    if (!sdl::windowOpen()) return;
    auto now = Clock::now();
    sdl::pump(now);
    auto due = sdl::presentDueAt();
    if (sdl::presentPending()) {
        sleepUntil(due);
        sdl::present(Clock::now());
    } else {
        sleepUntil(due > now ? due : now + sdl::refreshInterval());
    }
}

bool stopping() { return gTerminate != 0; }

}  // namespace platform
