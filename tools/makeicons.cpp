// Draws the desktop icons: the large emblem of the title screen, drawn by
// the game's own code on the headless frame in the game's palette, cut
// out square and resampled to each icon size. Black around and between
// the figures becomes transparent.
// Usage: makeicons OUTDIR SIZE...   writes OUTDIR/vorendal-SIZE.png
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "display/canvas.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

// The emblem's square on the title screen: centre (320, 240), radius 100.
constexpr int kLeft = 219, kTop = 139, kSide = 203;

// Starts out fully transparent. Premultiplied colours can be summed directly: a transparent pixel
// adds nothing, so it cannot darken the edge of a figure.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // colour premultiplied by alpha
};

// The table is built once, on the first call. The value is inverted on entry and on return, so
// passing an earlier result as `crc` continues the sum over further data, and the default 0 starts
// a new one.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// High byte first, as PNG wants it: 256 is written as 00 00 01 00.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone, while the checksum covers type and data, so the two are joined
// in `body` first. `type` must point to at least four characters.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// An RGBA PNG; the image data in stored (uncompressed) deflate blocks.
std::vector<uint8_t> encodePng(int side, const std::vector<uint8_t>& rgba) {
    // Every row gets a filter byte in front, so an image of side 2 takes 2 * (1 + 8) = 18 bytes.
    // `rgba` must hold side * side * 4 bytes.
    std::vector<uint8_t> raw;
    for (int y = 0; y < side; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgba.begin() + y * side * 4, rgba.begin() + (y + 1) * side * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block has a 16-bit length, so it holds at most 65535 bytes. Side 256 gives 256 *
    // 1025 = 262400 bytes: four full blocks and a last one of 260. The test for position 0 lets
    // empty data still produce one block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        // A 1 marks the last block. The length follows, low byte first, and then its complement.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
        // With empty data the position stays 0 and the loop would never end without this.
        if (n == 0) break;
    }
    // The Adler-32 sum closing the zlib stream, taken over the rows with their filter bytes, not
    // over the blocks. A single byte 1 gives a = 2 and b = 2. Reducing at each step keeps both
    // below 65521, so b fits the upper half.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(side));
    put32(ihdr, static_cast<uint32_t>(side));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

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
    // The order counts: the display is reset, graphics entered, the palette set and the title
    // drawn before the first sample is taken. The screen is drawn once, and all sizes are
    // resampled from that same frame.
    headless::reset();
    if (!vorendal::enterGraphicsMode()) {
        std::fprintf(stderr, "makeicons: no headless display\n");
        return 1;
    }
    vorendal::setPalette(vorendal::kGamePalette);
    vorendal::showTitleScreen();
    for (int i = 2; i < argc; ++i) {
        // Text that does not start with a number gives 0 and fails the range test. Icons already
        // written for earlier sizes stay.
        const int side = std::atoi(argv[i]);
        if (side < 1 || side > 1024) {
            std::fprintf(stderr, "makeicons: bad size '%s'\n", argv[i]);
            return 2;
        }
        const std::vector<uint8_t> png = encodePng(side, resample(side));
        const std::string name = std::string(argv[1]) + "/vorendal-" + argv[i] + ".png";
        std::FILE* f = std::fopen(name.c_str(), "wb");
        bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
        // Closing writes out what is still buffered, so a full disk may show only here. Any
        // failure removes the partial file.
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", name.c_str());
            std::remove(name.c_str());
            return 1;
        }
    }
    return 0;
}
