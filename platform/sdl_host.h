// What the desktop window's pieces give each other, by concern: video
// (the window, presenting, palette, scaling, full screen), input (events,
// pointer, keys) and audio (the beep). Nothing but the window's own files
// includes this.
#pragma once

#include <chrono>
#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define VORENDAL_POSIX 1
#endif

namespace platform::sdl {

using Clock = std::chrono::steady_clock;

// ---- Video: the window, presenting, palette, scaling, full screen ----

// SDL's video, the window (hidden) and what draws into it. False when
// there is no display to draw on.
bool createWindow();
// Shows the window; the machine is open from now on.
void showWindow();
// Closes the window, if any; the machine is closed.
void destroyWindow();
bool windowOpen();

void readRefreshRate();
// Sends what changed since the last present.
void present(Clock::time_point now);
// Presents a changed frame when a display refresh has passed, or puts
// back a picture the window lost.
void presentIfDue(Clock::time_point now);
// Whether the window waits for a present, and from when it is due.
bool presentPending();
Clock::time_point presentDueAt();
Clock::duration refreshInterval();

// A window point as the frame pixel under it, clamped to the frame.
int frameX(int windowX);
int frameY(int windowY);
// Moves the system's pointer onto the frame pixel; false when the
// window cannot take it.
bool warpPointer(int x, int y);

void toggleFullScreen();
// The window got a new size / lost its picture.
void windowResized();
void windowExposed();

// ---- Input: events, pointer, keys ----

// No keys waiting, the pointer shown, text input on: before the window shows.
void resetInput();
// The pointer where the system has it, events fetched as of now.
void startInput(Clock::time_point now);
// Whether the busy reads' interval since the last fetch has passed.
bool pumpDue(Clock::time_point now);
// Fetches and handles the system's events, then shows the pointer and
// the frame as due.
void pump(Clock::time_point now);
// Shows or hides the system's pointer as the hide counter asks; a busy
// loop (not settled) leaves a fresh change for later.
void applyPointer(Clock::time_point now, bool settled);
// When the player last did anything.
Clock::time_point lastInput();
// Waits up to ms milliseconds for the next event, leaving it queued.
void waitForEvent(int ms);

// ---- Audio: the beep ----

// Closes the sound device once the beeps are over.
void releaseAudio(Clock::time_point now);
void closeAudio();

// Runs f with stderr sent to /dev/null: sound and video back ends talk
// there when they find no device.
template <typename F>
auto withoutStderr(F f) {
#ifdef VORENDAL_POSIX
    std::fflush(stderr);
    int saved = dup(2);
    int devNull = open("/dev/null", O_WRONLY);
    if (saved >= 0 && devNull >= 0) dup2(devNull, 2);
    if (devNull >= 0) close(devNull);
    auto result = f();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    return result;
#else
    return f();
#endif
}

}  // namespace platform::sdl
