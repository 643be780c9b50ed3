// Draws the desktop icons: the large emblem of the title screen, drawn by
// the game's own code on the headless frame in the game's palette, cut
// out square and resampled to each icon size. Black around and between
// the figures becomes transparent.
// Usage: makeicons OUTDIR SIZE...   writes OUTDIR/vorendal-SIZE.png
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "display/canvas.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tools/png_file.h"

namespace {

// The emblem's square on the title screen: centre (320, 240), radius 100.
constexpr int kLeft = 219, kTop = 139, kSide = 203;

// Starts out fully transparent. Premultiplied colours can be summed directly: a transparent pixel
// adds nothing, so it cannot darken the edge of a figure.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // colour premultiplied by alpha
};

// Coordinates count from the emblem's corner and must stay within 0 to kSide - 1. Colour index 0
// becomes transparent and any other index fully opaque, so the colours need no multiplying by
// alpha. Relies on the title screen being in the frame already.
Rgba sourcePixel(int x, int y) {
    const auto& f = platform::frame();
    const uint8_t index = f.pixels[kTop + y][kLeft + x];
    if (index == 0) return {};
    const uint8_t* c = f.palette[index];
    auto level = [](uint8_t v) { return platform::screenLevel(v) / 255.0; };
    return {level(c[0]), level(c[1]), level(c[2]), 1.0};
}

// Each icon pixel is the area-weighted mean of the emblem pixels it covers.
std::vector<uint8_t> resample(int side) {
    std::vector<uint8_t> out;
    // Emblem pixels per icon pixel. Side 100 gives 2.03, so the first icon pixel covers emblem
    // columns 0 and 1 whole and 0.03 of column 2. Sides above 203 give a step below 1 and enlarge
    // the picture.
    const double step = static_cast<double>(kSide) / side;
    for (int oy = 0; oy < side; ++oy) {
        for (int ox = 0; ox < side; ++ox) {
            const double x0 = ox * step, x1 = x0 + step, y0 = oy * step, y1 = y0 + step;
            Rgba sum;
            // The test against kSide stops rounding in y1 from reaching a row beyond the emblem.
            for (int sy = static_cast<int>(y0); sy < y1 && sy < kSide; ++sy) {
                // The height of the overlap between this emblem row and the icon pixel; times the
                // width of the overlap it gives the weight.
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < x1 && sx < kSide; ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const Rgba p = sourcePixel(sx, sy);
                    sum.r += p.r * w, sum.g += p.g * w, sum.b += p.b * w, sum.a += p.a * w;
                }
            }
            const double area = step * step;
            // Alpha is the opaque share of the whole area, whereas the colours below are divided
            // by sum.a, which undoes the premultiplying. A pixel half covered by one colour keeps
            // that colour in full and gets alpha 128.
            const double a = sum.a / area;
            // Rounds to the nearest level; the cap keeps 1.0, or a rounding error just above it,
            // at 255.
            auto byte = [](double v) { return static_cast<uint8_t>(std::min(255.0, v * 255.0 + 0.5)); };
            // A pixel with no opaque part has sum.a at 0, so it is written as black instead of
            // dividing by zero.
            out.push_back(a > 0 ? byte(sum.r / sum.a) : 0);
            out.push_back(a > 0 ? byte(sum.g / sum.a) : 0);
            out.push_back(a > 0 ? byte(sum.b / sum.a) : 0);
            out.push_back(byte(a));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeicons OUTDIR SIZE...\n");
        return 2;
    }
    headless::reset();
    if (!vorendal::enterGraphicsMode()) {
        std::fprintf(stderr, "makeicons: no headless display\n");
        return 1;
    }
    vorendal::setPalette(vorendal::kGamePalette);
    vorendal::showTitleScreen();
    for (int i = 2; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        if (side < 1 || side > 1024) {
            std::fprintf(stderr, "makeicons: bad size '%s'\n", argv[i]);
            return 2;
        }
        const std::string name = std::string(argv[1]) + "/vorendal-" + argv[i] + ".png";
        if (!pngfile::writePng(name, pngfile::encodePng(side, side, resample(side)))) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
