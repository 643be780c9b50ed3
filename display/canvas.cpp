// The drawing surface over the platform frame. Every write goes through
// plot(), which marks the frame changed only when a pixel really changes,
// so that redrawing what is already there costs no presentation.
#include "display/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "display/font.h"
#include "platform/platform.h"

namespace vorendal {

// The pen of the one frame the platform draws on (colour, text cursor,
// last point): one screen, one pen, as every drawing call assumes.
Canvas canvas;

const int32_t kGamePalette[16] = {
    0,       40,      6440,    10280,   10240,   2621440, 2621480, 2631720,
    1315860, 63,      10303,   16191,   16128,   4128768, 4128831, 4144959,
};

namespace {

constexpr int32_t pack(int r, int g, int b) { return b * 65536 + g * 256 + r; }

}  // namespace

const int32_t kStandardPalette[16] = {
    pack(0, 0, 0),    pack(0, 0, 42),   pack(0, 42, 0),   pack(0, 42, 42),
    pack(42, 0, 0),   pack(42, 0, 42),  pack(42, 21, 0),  pack(42, 42, 42),
    pack(21, 21, 21), pack(21, 21, 63), pack(21, 63, 21), pack(21, 63, 63),
    pack(63, 21, 21), pack(63, 21, 63), pack(63, 63, 21), pack(63, 63, 63),
};

namespace {

constexpr int kTextRows = 30;
constexpr int kTextCols = 80;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

bool onScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

int resolve(int c) { return (c == currentColour ? canvas.textColour : c) & 15; }

// Writes one on-screen pixel; c is already 0..15.
void plot(int x, int y, int c) {
    auto& f = platform::frame();
    uint8_t& p = f.pixels[y][x];
    if (p != c) {
        p = static_cast<uint8_t>(c);
        f.changed = true;
    }
}

void plotClipped(int x, int y, int c) {
    if (onScreen(x, y)) plot(x, y, c);
}

// The pixels x1..x2, y1..y2 (sorted) that lie on the screen, set to c.
void fillClipped(long x1, long y1, long x2, long y2, int c) {
    const long xl = std::max(x1, 0L), xr = std::min(x2, long{kScreenWidth - 1});
    const long yt = std::max(y1, 0L), yb = std::min(y2, long{kScreenHeight - 1});
    for (long y = yt; y <= yb; ++y)
        for (long x = xl; x <= xr; ++x) plot(static_cast<int>(x), static_cast<int>(y), c);
}

void clearPixels() { fillClipped(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0); }

void drawGlyph(unsigned char ch) {
    const int row = canvas.cursorRow, col = canvas.cursorCol;
    if (row < 1 || row > kTextRows || col < 1 || col > kTextCols) return;
    const int left = (col - 1) * kCellWidth, top = (row - 1) * kCellHeight;
    const int c = canvas.textColour & 15;
    for (int dy = 0; dy < kCellHeight; ++dy) {
        const unsigned bits = kFont8x16[ch][dy];
        for (int dx = 0; dx < kCellWidth; ++dx)
            plot(left + dx, top + dy, (bits & (0x80u >> dx)) ? c : 0);
    }
}

void printChar(unsigned char ch) {
    drawGlyph(ch);
    if (canvas.cursorCol <= kTextCols) ++canvas.cursorCol;
    else canvas.cursorCol = kTextCols + 1;  // off the grid; stays there
}

void newLine() {
    canvas.cursorCol = 1;
    if (canvas.cursorRow <= kTextRows) ++canvas.cursorRow;
}

// Calls fn(dx, dy) for every pixel of the circle of radius r around the
// origin (midpoint rasterisation, y down). Some pixels come twice.
template <typename Fn>
void forEachCirclePixel(int r, Fn fn) {
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        fn(x, y);   fn(y, x);   fn(-y, x);  fn(-x, y);
        fn(-x, -y); fn(-y, -x); fn(y, -x);  fn(x, -y);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

// Radius in whole pixels, halves to even; -1 for nothing to draw.
int wholeRadius(double r) {
    if (!(r >= 0.0) || r > 4096.0) return -1;
    return static_cast<int>(std::nearbyint(r));
}

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Direction of a pixel offset, counter-clockwise from east with y down,
// in [0, 2 pi).
double angleOf(int dx, int dy) {
    double a = std::atan2(static_cast<double>(-dy), static_cast<double>(dx));
    if (a < 0.0) a += kTwoPi;
    return a;
}

double angularDistance(double a, double b) {
    double d = std::fabs(a - b);
    d = std::fmod(d, kTwoPi);
    return std::min(d, kTwoPi - d);
}

// Bytes of an image block held in 16-bit little-endian words.
unsigned blockByte(std::span<const uint16_t> block, std::size_t k) {
    const uint16_t w = block[k / 2];
    return (k & 1) ? (w >> 8) : (w & 0xFF);
}

void setBlockByte(std::span<uint16_t> block, std::size_t k, unsigned v) {
    uint16_t& w = block[k / 2];
    if (k & 1) w = static_cast<uint16_t>((w & 0x00FF) | (v << 8));
    else w = static_cast<uint16_t>((w & 0xFF00) | v);
}

long long blockBytes(long long w, long long h) { return 4 + h * 4 * ((w + 7) / 8); }

}  // namespace

// Mode and palette.

bool enterGraphicsMode() {
    if (!platform::openDisplay()) return false;
    clearPixels();
    setPalette(kStandardPalette);
    canvas = Canvas{};
    return true;
}

void setPalette(const int32_t values[16]) {
    auto& f = platform::frame();
    for (int k = 0; k < 16; ++k) {
        const uint8_t rgb[3] = {
            static_cast<uint8_t>(values[k] & 63),
            static_cast<uint8_t>((values[k] >> 8) & 63),
            static_cast<uint8_t>((values[k] >> 16) & 63),
        };
        for (int i = 0; i < 3; ++i) {
            if (f.palette[k][i] != rgb[i]) {
                f.palette[k][i] = rgb[i];
                f.changed = true;
            }
        }
    }
}

void leaveGraphicsMode() {
    setPalette(kStandardPalette);
    clearScreen();
    platform::closeDisplay();
}

// Text.

void clearScreen() {
    clearPixels();
    canvas.cursorRow = 1;
    canvas.cursorCol = 1;
}

void setTextColour(int c) { canvas.textColour = c & 15; }

void moveTextCursor(int row, int col) {
    canvas.cursorRow = row;
    canvas.cursorCol = col;
}

void printText(std::string_view s) {
    for (char ch : s) printChar(static_cast<unsigned char>(ch));
}

void printLine(std::string_view s) {
    printText(s);
    newLine();
}

void tabTo(int n) {
    if (canvas.cursorCol > n) newLine();
    while (canvas.cursorCol < n && canvas.cursorCol <= kTextCols) printChar(' ');
    if (canvas.cursorCol < n) canvas.cursorCol = n;  // the rest is off the grid
}

// Figures.

void drawLine(int x1, int y1, int x2, int y2, int c) {
    c = resolve(c);
    canvas.lastX = x2;
    canvas.lastY = y2;
    // Far-off end points are pulled in; no line the game draws comes near.
    constexpr long long kFar = 1 << 28;
    const long long ax = std::clamp<long long>(x1, -kFar, kFar);
    const long long ay = std::clamp<long long>(y1, -kFar, kFar);
    const long long bx = std::clamp<long long>(x2, -kFar, kFar);
    const long long by = std::clamp<long long>(y2, -kFar, kFar);
    const long long dx = bx - ax, dy = by - ay;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Step i along the major axis; the minor offset is i * dMinor / n
    // rounded, halves away from the start.
    const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long dMinor = xMajor ? dy : dx;
    const long long sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long major0 = xMajor ? ax : ay, minor0 = xMajor ? ay : ax;
    const long long limit = xMajor ? kScreenWidth - 1 : kScreenHeight - 1;
    // Only the steps whose major coordinate is on the screen.
    long long i0 = 0, i1 = n;
    if (sMajor > 0) {
        i0 = std::max(i0, -major0);
        i1 = std::min(i1, limit - major0);
    } else {
        i0 = std::max(i0, major0 - limit);
        i1 = std::min(i1, major0);
    }
    for (long long i = i0; i <= i1; ++i) {
        const long long num = 2 * i * std::llabs(dMinor) + n;
        const long long off = n == 0 ? 0 : num / (2 * n);
        const long long major = major0 + sMajor * i;
        const long long minor = minor0 + (dMinor < 0 ? -off : off);
        const long long x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
            plot(static_cast<int>(x), static_cast<int>(y), c);
    }
}

void drawLineTo(int x2, int y2, int c) { drawLine(canvas.lastX, canvas.lastY, x2, y2, c); }

void drawBox(int x1, int y1, int x2, int y2, int c) {
    c = resolve(c);
    const long xl = std::min(x1, x2), xr = std::max(x1, x2);
    const long yt = std::min(y1, y2), yb = std::max(y1, y2);
    fillClipped(xl, yt, xr, yt, c);
    fillClipped(xl, yb, xr, yb, c);
    fillClipped(xl, yt, xl, yb, c);
    fillClipped(xr, yt, xr, yb, c);
    canvas.lastX = x2;
    canvas.lastY = y2;
}

void fillBox(int x1, int y1, int x2, int y2, int c) {
    fillClipped(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                resolve(c));
    canvas.lastX = x2;
    canvas.lastY = y2;
}

void drawCircle(int cx, int cy, double r, int c) {
    c = resolve(c);
    const int rr = wholeRadius(r);
    if (rr < 0) return;
    forEachCirclePixel(rr, [&](int dx, int dy) {
        plotClipped(cx + dx, cy + dy, c);
    });
}

// The pixels of drawCircle's circle whose direction lies in the arc, plus
// the pixel nearest each end angle. Arcs that meet at an angle therefore
// share or abut on the circle and never leave a gap between them.
void drawArc(int cx, int cy, double r, int c, double start, double end) {
    c = resolve(c);
    const int rr = wholeRadius(r);
    if (rr < 0 || !std::isfinite(start) || !std::isfinite(end)) return;
    // Each end reaches about a pixel further, so that an arc meeting
    // another arc or circle at its end closes the outline a fill needs.
    const double reach = 1.0 / std::max(rr, 1);
    auto inArc = [&](double a) {
        auto near = [&](double b) { return angularDistance(a, b) <= reach; };
        if (near(start) || near(end)) return true;
        if (start <= end) return a >= start && a <= end;
        return a >= start || a <= end;  // through angle 0
    };
    int sx = rr, sy = 0, ex = rr, ey = 0;
    double sBest = 10.0, eBest = 10.0;
    forEachCirclePixel(rr, [&](int dx, int dy) {
        const double a = angleOf(dx, dy);
        const double ds = angularDistance(a, start), de = angularDistance(a, end);
        if (ds < sBest) { sBest = ds; sx = dx; sy = dy; }
        if (de < eBest) { eBest = de; ex = dx; ey = dy; }
    });
    forEachCirclePixel(rr, [&](int dx, int dy) {
        if (inArc(angleOf(dx, dy))) plotClipped(cx + dx, cy + dy, c);
    });
    plotClipped(cx + sx, cy + sy, c);
    plotClipped(cx + ex, cy + ey, c);
}

void floodFill(int x, int y, int c) {
    c = resolve(c);
    if (!onScreen(x, y)) return;
    const auto& px = platform::frame().pixels;
    if (px[y][x] == c) return;
    // Scanline fill: each seed grows into the whole run of its row, then
    // seeds the runs next to that run in the rows above and below.
    struct Seed { int x, y; };
    static std::vector<Seed> seeds;  // scratch room only, emptied on every fill
    seeds.clear();
    seeds.push_back({x, y});
    while (!seeds.empty()) {
        const Seed s = seeds.back();
        seeds.pop_back();
        if (px[s.y][s.x] == c) continue;
        int xl = s.x, xr = s.x;
        while (xl > 0 && px[s.y][xl - 1] != c) --xl;
        while (xr < kScreenWidth - 1 && px[s.y][xr + 1] != c) ++xr;
        for (int i = xl; i <= xr; ++i) plot(i, s.y, c);
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= kScreenHeight) continue;
            bool inRun = false;
            for (int i = xl; i <= xr; ++i) {
                const bool open = px[ny][i] != c;
                if (open && !inRun) seeds.push_back({i, ny});
                inRun = open;
            }
        }
    }
}

// Image blocks.

int imageBlockWords(int w, int h) {
    return static_cast<int>((blockBytes(std::max(w, 0), std::max(h, 0)) + 1) / 2);
}

void captureBlock(int x1, int y1, int x2, int y2, std::span<uint16_t> buffer) {
    const long long xl = std::min(x1, x2), xr = std::max(x1, x2);
    const long long yt = std::min(y1, y2), yb = std::max(y1, y2);
    const long long w = xr - xl + 1, h = yb - yt + 1;
    if (w > 0xFFFF || h > 0xFFFF) return;
    const long long bytes = blockBytes(w, h);
    if (static_cast<long long>(buffer.size()) < (bytes + 1) / 2) return;
    buffer[0] = static_cast<uint16_t>(w);
    buffer[1] = static_cast<uint16_t>(h);
    const long long stride = (w + 7) / 8;
    std::size_t k = 4;
    for (long long y = yt; y <= yb; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            for (long long b = 0; b < stride; ++b) {
                unsigned v = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    // Padding bits come from the pixels right of the block.
                    const long long x = xl + b * 8 + bit;
                    const bool on = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight &&
                                    (platform::frame().pixels[y][x] >> plane & 1);
                    if (on) v |= 0x80u >> bit;
                }
                setBlockByte(buffer, k++, v);
            }
        }
    }
}

void putBlock(int x, int y, std::span<const uint16_t> block) {
    if (block.size() < 2) return;
    const long long w = block[0], h = block[1];
    if (static_cast<long long>(block.size()) < (blockBytes(w, h) + 1) / 2) return;
    const long long stride = (w + 7) / 8;
    for (long long row = 0; row < h; ++row) {
        const long long py = y + row;
        if (py < 0 || py >= kScreenHeight) continue;
        const std::size_t base = static_cast<std::size_t>(4 + row * 4 * stride);
        for (long long col = 0; col < w; ++col) {
            const long long px = x + col;
            if (px < 0 || px >= kScreenWidth) continue;
            const unsigned mask = 0x80u >> (col % 8);
            int colour = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const std::size_t k = base + static_cast<std::size_t>(plane * stride + col / 8);
                if (blockByte(block, k) & mask) colour |= 1 << plane;
            }
            plot(static_cast<int>(px), static_cast<int>(py), colour);
        }
    }
}

// Single pixels.

int getPixel(int x, int y) { return onScreen(x, y) ? platform::frame().pixels[y][x] : 0; }

void setPixel(int x, int y, int c) { plotClipped(x, y, resolve(c)); }

}  // namespace vorendal
