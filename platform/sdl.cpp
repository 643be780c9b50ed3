// The machine as a desktop window, on SDL2: opening and closing it, and
// the idle passes that fetch events, present and wait. The window and
// what it shows are in sdl_video.cpp, events, pointer and keys in
// sdl_input.cpp, the beep in sdl_audio.cpp.
#include "platform/platform.h"
#include "platform/local_time.h"
#include "platform/sdl_host.h"

#define SDL_MAIN_HANDLED  // the game has its own main
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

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

void fatalMessage(std::string_view text) {
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
#ifdef _WIN32
    const std::string message(text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vorendal", message.c_str(), nullptr);
#endif
}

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

void presentNow() {
    if (sdl::windowOpen() && sdl::presentPending()) sdl::present(Clock::now());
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
