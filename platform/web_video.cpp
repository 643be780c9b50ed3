// The page's video: the frame onto the canvas through the palette, only
// what changed, with the arrow a controller's step put on it; the game's
// text to the page's live region.
#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/web_host.h"

#include <algorithm>
#include <cstring>
#include <string>

// ---- The page's side (web_video.js) ----

extern "C" {
// The rectangle x, y, w, h of the canvas's pixels at rgba onto the canvas.
void webPaint(const void* rgba, int x, int y, int w, int h);
// UTF-8 text to length into the page's live region.
void webAnnounce(const char* text, int length);
}

namespace {

// The arrow drawn where a controller put the pointer: '#' black, '.' white.
constexpr int kArrowRows = 11;
constexpr const char* kArrow[kArrowRows] = {
    "#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#..####", "#.#", "##", "#",
};

}  // namespace

namespace platform::web {

void present(double now) {
    Page& s = page();
    platform::Frame& f = s.frame;
    f.changed = false;
    s.lastPresent = now;
    if (std::memcmp(f.palette, s.shownPalette, sizeof f.palette) != 0) {
        std::memcpy(s.shownPalette, f.palette, sizeof f.palette);
        s.repaintAll = true;
    }
    uint32_t colour[16];
    for (int i = 0; i < 16; ++i) {
        auto v = [&](int c) { return static_cast<uint32_t>(platform::screenLevel(f.palette[i][c])); };
        colour[i] = v(0) | v(1) << 8 | v(2) << 16 | 0xFF000000u;  // bytes R, G, B, A
    }
    int top = 0, bottom = platform::kHeight - 1, left = 0, right = platform::kWidth - 1;
    if (!s.repaintAll) {
        // The rectangle round every pixel that changed.
        top = platform::kHeight;
        bottom = -1;
        left = platform::kWidth;
        right = -1;
        for (int y = 0; y < platform::kHeight; ++y) {
            const uint8_t* a = f.pixels[y];
            const uint8_t* b = s.shown[y];
            if (std::memcmp(a, b, platform::kWidth) == 0) continue;
            int l = 0, r = platform::kWidth - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            if (y < top) top = y;
            bottom = y;
            if (l < left) left = l;
            if (r > right) right = r;
        }
        if (bottom < 0) return;
    }
    s.repaintAll = false;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* src = f.pixels[y];
        for (int x = left; x <= right; ++x) s.rgba[y][x] = colour[src[x] & 15];
        std::memcpy(s.shown[y] + left, src + left, static_cast<size_t>(right - left + 1));
    }
    s.padArrowShown = s.padArrow && s.pointerHide.shown;
    if (s.padArrowShown) {
        const int x0 = s.padArrowX, y0 = s.padArrowY;
        for (int r = 0; r < kArrowRows; ++r)
            for (int c = 0; kArrow[r][c] != '\0'; ++c) {
                const int x = x0 + c, y = y0 + r;
                if (kArrow[r][c] == ' ' || x >= platform::kWidth || y >= platform::kHeight) continue;
                s.rgba[y][x] = kArrow[r][c] == '#' ? 0xFF000000u : 0xFFFFFFFFu;
            }
        top = std::min(top, y0);
        left = std::min(left, x0);
        bottom = std::max(bottom, std::min(y0 + kArrowRows, platform::kHeight) - 1);
        right = std::max(right, std::min(x0 + 7, platform::kWidth) - 1);
    }
    webPaint(s.rgba, left, top, right - left + 1, bottom - top + 1);
}

void presentIfDue(double now) {
    Page& s = page();
    if ((s.frame.changed || s.repaintAll) && now - s.lastPresent >= kRefreshMs) present(now);
}

}  // namespace platform::web

namespace platform {

Frame& frame() { return web::page().frame; }

// The game's text as the font draws it, in UTF-8.
void announce(std::string_view text) {
    if (!web::page().open) return;
    const std::string said = utf8Of437(text);
    webAnnounce(said.data(), static_cast<int>(said.size()));
}

}  // namespace platform
