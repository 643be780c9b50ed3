// The desktop window: SDL2 video, the frame through the palette into the
// window's surface at the largest whole scale, at most once per display
// refresh, and the switch to the full screen.
#include "platform/platform.h"
#include "platform/sdl_host.h"
#include "platform/window_fit.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#ifdef VORENDAL_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace {

using platform::sdl::Clock;

struct Video {
    platform::Frame frame{};

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the window's own, valid until a resize
    bool open = false;

    // What the window shows, to send only what changed.
    uint8_t shown[platform::kHeight][platform::kWidth] = {};
    uint8_t shownPalette[16][3] = {};
    bool repaintAll = true;  // everything again: new surface, new palette

    // Where the frame sits in the window, in the surface's pixels.
    int scale = 1, offX = 0, offY = 0;
    double pixelsPerPoint = 1.0;

    Clock::duration refresh = std::chrono::microseconds(16667);
    Clock::time_point lastPresent{};
    bool repaint = false;  // the window lost its picture (exposed)
};

Video& video() {
    static Video v;
    return v;
}

int clampX(int x) { return x < 0 ? 0 : (x >= platform::kWidth ? platform::kWidth - 1 : x); }
int clampY(int y) { return y < 0 ? 0 : (y >= platform::kHeight ? platform::kHeight - 1 : y); }

// The largest whole scale that fits the surface, the frame centred.
void layout() {
    Video& s = video();
    const int pw = s.surface->w, ph = s.surface->h;
    int sx = pw / platform::kWidth, sy = ph / platform::kHeight;
    s.scale = sx < sy ? sx : sy;
    if (s.scale < 1) s.scale = 1;
    s.offX = (pw - platform::kWidth * s.scale) / 2;
    s.offY = (ph - platform::kHeight * s.scale) / 2;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    s.pixelsPerPoint = ww > 0 ? static_cast<double>(pw) / ww : 1.0;
}

bool haveSurface() {
    Video& s = video();
    if (s.surface) return true;
    s.surface = SDL_GetWindowSurface(s.window);
    if (!s.surface) return false;
    layout();
    s.repaintAll = true;
    return true;
}

// Frame rectangle x0..x1, y0..y1 (inclusive) into the surface, scaled.
void convertRect(const uint32_t colour[16], int x0, int y0, int x1, int y1) {
    Video& s = video();
    SDL_Surface* surf = s.surface;
    const int bpp = surf->format->BytesPerPixel;
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* src = s.frame.pixels[y];
        for (int dy = 0; dy < s.scale; ++dy) {
            const int sy = s.offY + y * s.scale + dy;
            if (sy < 0 || sy >= surf->h) continue;
            uint8_t* row = static_cast<uint8_t*>(surf->pixels) + sy * surf->pitch;
            for (int x = x0; x <= x1; ++x) {
                const uint32_t c = colour[src[x] & 15];
                for (int dx = 0; dx < s.scale; ++dx) {
                    const int sx = s.offX + x * s.scale + dx;
                    if (sx < 0 || sx >= surf->w) continue;
                    uint8_t* p = row + sx * bpp;
                    switch (bpp) {
                        case 4: std::memcpy(p, &c, 4); break;
                        case 2: { const uint16_t v = static_cast<uint16_t>(c); std::memcpy(p, &v, 2); break; }
                        case 3: p[0] = c & 0xFF; p[1] = (c >> 8) & 0xFF; p[2] = (c >> 16) & 0xFF; break;
                        default: *p = static_cast<uint8_t>(c); break;
                    }
                }
            }
        }
        std::memcpy(s.shown[y] + x0, src + x0, static_cast<size_t>(x1 - x0 + 1));
    }
}

// The frame rectangle as the surface rectangle it covers, clipped.
SDL_Rect surfaceRect(int x0, int y0, int x1, int y1) {
    const Video& s = video();
    SDL_Rect r{s.offX + x0 * s.scale, s.offY + y0 * s.scale, (x1 - x0 + 1) * s.scale,
               (y1 - y0 + 1) * s.scale};
    SDL_Rect all{0, 0, s.surface->w, s.surface->h}, out{};
    return SDL_IntersectRect(&r, &all, &out) ? out : SDL_Rect{0, 0, 0, 0};
}

void repaintWindow() {
    Video& s = video();
    s.repaint = false;
    if (s.surface) SDL_UpdateWindowSurface(s.window);
}

// The frame's palette as the surface's pixel values; a palette that
// changed since the last present repaints everything.
void mapPalette(uint32_t colour[16]) {
    Video& s = video();
    platform::Frame& f = s.frame;
    if (std::memcmp(f.palette, s.shownPalette, sizeof f.palette) != 0) {
        std::memcpy(s.shownPalette, f.palette, sizeof f.palette);
        s.repaintAll = true;
    }
    for (int i = 0; i < 16; ++i) {
        auto v = [&](int c) { return static_cast<Uint8>(platform::screenLevel(f.palette[i][c])); };
        colour[i] = SDL_MapRGB(s.surface->format, v(0), v(1), v(2));
    }
}

// The rectangles of the surface one present sends to the window.
struct SentRects {
    static constexpr int kMaxRects = 32;
    SDL_Rect rects[kMaxRects];
    int count = 0;

    void add(const SDL_Rect& r) {
        if (count == kMaxRects) {  // too many pieces: one rectangle round them all
            SDL_Rect u;
            SDL_UnionRect(&rects[count - 1], &r, &u);
            rects[count - 1] = u;
        } else {
            rects[count++] = r;
        }
    }
};

// The rows that differ from what is shown, converted in bands of
// neighbouring rows, each band as wide as its widest change.
void convertChangedRows(const uint32_t colour[16], SentRects& sent) {
    Video& s = video();
    const platform::Frame& f = s.frame;
    int bandTop = -1, bandLeft = 0, bandRight = 0;
    auto flush = [&](int bottom) {
        if (bandTop < 0) return;
        convertRect(colour, bandLeft, bandTop, bandRight, bottom);
        sent.add(surfaceRect(bandLeft, bandTop, bandRight, bottom));
        bandTop = -1;
    };
    for (int y = 0; y < platform::kHeight; ++y) {
        const uint8_t* a = f.pixels[y];
        const uint8_t* b = s.shown[y];
        if (std::memcmp(a, b, platform::kWidth) == 0) {
            flush(y - 1);
            continue;
        }
        int left = 0, right = platform::kWidth - 1;
        while (a[left] == b[left]) ++left;
        while (a[right] == b[right]) --right;
        if (bandTop < 0) {
            bandTop = y;
            bandLeft = left;
            bandRight = right;
        } else {
            bandLeft = std::min(bandLeft, left);
            bandRight = std::max(bandRight, right);
        }
    }
    flush(platform::kHeight - 1);
}

bool presentDue(Clock::time_point now) {
    const Video& s = video();
    return now - s.lastPresent >= s.refresh;
}

}  // namespace

namespace platform::sdl {

// Sends what changed since the last present: the rows that differ, in
// bands of neighbouring rows, or everything after a new surface or palette.
void present(Clock::time_point now) {
    Video& s = video();
    s.frame.changed = false;
    s.lastPresent = now;
    if (!haveSurface()) return;
    uint32_t colour[16];
    mapPalette(colour);
    if (SDL_MUSTLOCK(s.surface) && SDL_LockSurface(s.surface) != 0) return;

    SentRects sent;
    if (s.repaintAll) {
        SDL_FillRect(s.surface, nullptr, SDL_MapRGB(s.surface->format, 0, 0, 0));
        convertRect(colour, 0, 0, platform::kWidth - 1, platform::kHeight - 1);
        sent.add(SDL_Rect{0, 0, s.surface->w, s.surface->h});
        s.repaintAll = false;
    } else {
        convertChangedRows(colour, sent);
    }
    if (SDL_MUSTLOCK(s.surface)) SDL_UnlockSurface(s.surface);
    if (sent.count > 0) SDL_UpdateWindowSurfaceRects(s.window, sent.rects, sent.count);
    s.repaint = false;
}
void presentIfDue(Clock::time_point now) {
    Video& s = video();
    if ((s.frame.changed || s.repaintAll) && presentDue(now)) {
        present(now);
    } else if (s.repaint) {
        repaintWindow();
    }
}

void readRefreshRate() {
    Video& s = video();
    SDL_DisplayMode mode;
    int hz = 60;
    int display = SDL_GetWindowDisplayIndex(s.window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    if (hz < 24) hz = 24;
    if (hz > 500) hz = 500;
    s.refresh =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

bool presentPending() {
    const Video& s = video();
    return s.frame.changed || s.repaintAll;
}

Clock::time_point presentDueAt() {
    const Video& s = video();
    return s.lastPresent + s.refresh;
}

Clock::duration refreshInterval() { return video().refresh; }

int frameX(int windowX) {
    const Video& s = video();
    const double px = windowX * s.pixelsPerPoint - s.offX;
    return clampX(static_cast<int>(std::floor(px / s.scale)));
}

int frameY(int windowY) {
    const Video& s = video();
    const double py = windowY * s.pixelsPerPoint - s.offY;
    return clampY(static_cast<int>(std::floor(py / s.scale)));
}

bool warpPointer(int x, int y) {
    Video& s = video();
    if (!s.open || !haveSurface()) return false;
    const double px = s.offX + x * s.scale + s.scale / 2;
    const double py = s.offY + y * s.scale + s.scale / 2;
    SDL_WarpMouseInWindow(s.window, static_cast<int>(px / s.pixelsPerPoint),
                          static_cast<int>(py / s.pixelsPerPoint));
    return true;
}

void toggleFullScreen() {
    Video& s = video();
    bool full = SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    s.repaint = true;
}

void windowResized() {
    // The old surface is gone: lay out afresh now, so that the pointer
    // maps onto the new place of the frame at once.
    Video& s = video();
    s.surface = nullptr;
    s.repaintAll = true;
    haveSurface();
}

void windowExposed() { video().repaint = true; }

#ifdef VORENDAL_X11
namespace {

XErrorHandler earlierXErrors = nullptr;

// SDL wakes its wait for events by sending an event to the window over a
// second connection, which the server may serve after the window is gone.
// Xlib's own handler would end the program over that: the game is lost
// for an event that had nothing left to do.
int onXError(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
    return earlierXErrors ? earlierXErrors(display, e) : 0;
}

void keepXErrorsHarmless() {
    const XErrorHandler earlier = XSetErrorHandler(onXError);
    if (earlier != onXError) earlierXErrors = earlier;
}

}  // namespace
#endif

namespace {

// The first window, with its frame and title bar, inside the desktop's
// usable area at the largest whole scale that fits there, centred in it.
// True when it got smaller.
bool fitToDesktop() {
    Video& s = video();
    SDL_Rect usable;
    platform::WindowBorders b;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(s.window), &usable) != 0) return false;
    if (SDL_GetWindowBordersSize(s.window, &b.top, &b.left, &b.bottom, &b.right) != 0) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    const int scale = platform::fittingScale(platform::kWidth, platform::kHeight, usable.w, usable.h, b);
    const int fw = platform::kWidth * scale, fh = platform::kHeight * scale;
    if (fw >= w && fh >= h) return false;
    SDL_SetWindowSize(s.window, fw, fh);
    const int x = usable.x + b.left + (usable.w - b.left - b.right - fw) / 2;
    const int y = usable.y + b.top + (usable.h - b.top - b.bottom - fh) / 2;
    SDL_SetWindowPosition(s.window, x < usable.x + b.left ? usable.x + b.left : x,
                          y < usable.y + b.top ? usable.y + b.top : y);
    return true;
}

}  // namespace

bool createWindow() {
    Video& s = video();
#ifdef VORENDAL_X11
    // Before SDL's video starts: SDL puts back the handler it found there
    // when it ends, before it closes its connection, where the error of a
    // last wake-up event can still wait.
    keepXErrorsHarmless();
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Drivers that draw nowhere are no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return false;

    // The largest whole scale that fits the desktop; fitted again to its
    // borders once they are known.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = platform::fittingScale(platform::kWidth, platform::kHeight, usable.w, usable.h, {});
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    s.window = SDL_CreateWindow("Vorendal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                platform::kWidth * scale, platform::kHeight * scale, flags);
    if (!s.window) return false;
    SDL_SetWindowMinimumSize(s.window, platform::kWidth, platform::kHeight);
    fitToDesktop();  // Windows knows a hidden window's borders
    return haveSurface();
}

void showWindow() {
    Video& s = video();
    s.open = true;
    SDL_ShowWindow(s.window);
    // On X11 the borders come as a property the window manager sets while
    // it frames the window, before it maps it: read once the events that
    // came meanwhile are in.
    SDL_PumpEvents();
    if (fitToDesktop()) windowResized();
}

void destroyWindow() {
    Video& s = video();
    if (s.window) SDL_DestroyWindow(s.window);
    s.surface = nullptr;
    s.window = nullptr;
    s.repaintAll = true;
    s.open = false;
}

bool windowOpen() { return video().open; }

}  // namespace platform::sdl

namespace platform {

Frame& frame() { return video().frame; }

}  // namespace platform
