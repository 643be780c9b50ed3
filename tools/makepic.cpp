// Draws the ten tile pictures and writes them as VORENDAL.PIC:
// the empty socket, the seven tiles, the three-ring emblem and the
// small jump diagram of the about box.
//
// Every tile is lit from the top left. The three primaries carry a
// white mark each, always at the same place, so that a tile reads
// without its colour: red a dot at the top left, yellow a triangle at
// the top right, blue a bar at the bottom. A mixture carries the marks
// of its parts. The middle 8x8 stays free for the selection dot.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Palette indices.
enum : std::uint8_t {
    Black = 0, Red = 1, Orange = 2, Yellow = 3, Green = 4, Blue = 5, Purple = 6,
    Grey = 7, DarkGrey = 8, BrightRed = 9, BrightOrange = 10, BrightYellow = 11,
    BrightGreen = 12, BrightBlue = 13, BrightMagenta = 14, White = 15
};

struct Image {
    int w, h;
    std::vector<std::uint8_t> px;
    Image(int width, int height) : w(width), h(height), px(std::size_t(width * height), Black) {}
    std::uint8_t& at(int x, int y) { return px[std::size_t(y * w + x)]; }
    std::uint8_t at(int x, int y) const { return px[std::size_t(y * w + x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void set(int x, int y, std::uint8_t c) { if (inside(x, y)) at(x, y) = c; }
};

// Picks from a ramp of colours at position v (0 = first entry). Whole
// steps give solid colours, half steps a checkerboard of the two
// neighbouring entries.
std::uint8_t fromRamp(const std::vector<std::uint8_t>& ramp, double v, int x, int y) {
    double top = double(ramp.size() - 1);
    int halves = int(std::floor(std::clamp(v, 0.0, top) * 2 + 0.5));
    std::size_t lo = std::size_t(halves / 2);
    if (halves % 2 == 0 || lo + 1 >= ramp.size()) return ramp[std::min(lo, ramp.size() - 1)];
    return ((x + y) & 1) ? ramp[lo + 1] : ramp[lo];
}

// Signed distance from (px,py) to a rounded rectangle; negative inside.
double roundRect(double px, double py, double cx, double cy, double half, double radius) {
    double qx = std::fabs(px - cx) - (half - radius);
    double qy = std::fabs(py - cy) - (half - radius);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

// Light from the top left, a little above the board.
constexpr double lightX = -0.55, lightY = -0.65, lightZ = 0.52;

struct Surface {
    double light;   // n . l, from about -1 to 1
    double depth;   // distance inside the outline
    double facing;  // +1 where the outline faces the light, -1 opposite
};

// The surface of a rounded, pillow-shaped piece filling the square of
// `size` pixels at (x0,y0), its edge rounded over `bevel` pixels.
// Returns depth < 0 for pixels outside the piece.
Surface pillow(int x, int y, int x0, int y0, int size, double radius, double bevel) {
    double half = size / 2.0, cx = x0 + half, cy = y0 + half;
    double px = x + 0.5, py = y + 0.5;
    double d = roundRect(px, py, cx, cy, half, radius);
    if (d >= 0) return {0.0, -1.0, 0.0};
    // Outward direction from the gradient of the distance.
    const double e = 0.01;
    double gx = roundRect(px + e, py, cx, cy, half, radius) - roundRect(px - e, py, cx, cy, half, radius);
    double gy = roundRect(px, py + e, cx, cy, half, radius) - roundRect(px, py - e, cx, cy, half, radius);
    double gl = std::sqrt(gx * gx + gy * gy);
    if (gl > 0) { gx /= gl; gy /= gl; }
    double t = -d;
    double slope = 0;
    if (t < bevel) {
        // Quarter-round edge: height sqrt(1 - (1 - t/b)^2).
        double u = 1 - t / bevel;
        slope = u / std::sqrt(std::max(1 - u * u, 0.04));
    }
    double nx = gx * slope, ny = gy * slope, nz = 1;
    double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    double ll = std::sqrt(lightX * lightX + lightY * lightY + lightZ * lightZ);
    double light = (nx * lightX + ny * lightY + nz * lightZ) / (nl * ll);
    double hl = std::sqrt(lightX * lightX + lightY * lightY);
    return {light, t, (gx * lightX + gy * lightY) / hl};
}

double flatLight() {
    return lightZ / std::sqrt(lightX * lightX + lightY * lightY + lightZ * lightZ);
}

// Draws `shape` (rows of '#') in white with a black outline, its top-left
// '#' cell at (x0,y0).
void stamp(Image& img, int x0, int y0, const std::vector<std::string>& shape) {
    int h = int(shape.size()), w = 0;
    for (const std::string& row : shape) w = std::max(w, int(row.size()));
    auto filled = [&](int sx, int sy) {
        return sy >= 0 && sy < h && sx >= 0 && sx < int(shape[std::size_t(sy)].size()) &&
               shape[std::size_t(sy)][std::size_t(sx)] == '#';
    };
    for (int sy = -1; sy <= h; ++sy)
        for (int sx = -1; sx <= w; ++sx) {
            if (filled(sx, sy)) { img.set(x0 + sx, y0 + sy, White); continue; }
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx == 0 || dy == 0) && filled(sx + dx, sy + dy)) edge = true;
            if (edge) img.set(x0 + sx, y0 + sy, Black);
        }
}

const std::vector<std::string> redMark = {
    ".###.",
    "#####",
    "#####",
    "#####",
    ".###.",
};
const std::vector<std::string> yellowMark = {
    "...#...",
    "..###..",
    ".#####.",
    "#######",
};
const std::vector<std::string> blueMark = {
    "########",
    "########",
};

enum Mark { MarkRed = 1, MarkYellow = 2, MarkBlue = 4 };

// A raised piece in the square of `size` pixels at (x0,y0), shaded
// along `ramp`, where entry `face` is the colour of its flat top.
void drawPiece(Image& img, int x0, int y0, int size, double radius, double bevel,
               const std::vector<std::uint8_t>& ramp, int face) {
    const double flat = flatLight();
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            Surface s = pillow(x, y, x0, y0, size, radius, bevel);
            if (s.depth < 0) continue;
            // How far the surface turns towards the light (+) or away (-).
            double t = s.light >= flat ? (s.light - flat) / (1 - flat) : (s.light - flat) / (1 + flat);
            double v = face;
            if (t >= 0.8) v = face + 2;          // the glint
            else if (t >= 0.25) v = face + 1;    // the lit edge
            else if (t <= -0.4) v = face - 1;    // the shadowed edge
            // Small pieces are too small for the soft steps.
            else if (size >= 16 && t >= 0.1) v = face + 0.5;
            else if (size >= 16 && t <= -0.12) v = face - 0.5;
            // The outer edge catches some light all round, which keeps
            // the outline crisp against the black well.
            if (s.depth < 1.0) v = std::max(v, double(face));
            img.set(x, y, fromRamp(ramp, v, x, y));
        }
}

// A tile: a piece with the marks of its primaries.
Image tile(const std::vector<std::uint8_t>& ramp, int face, int marks) {
    Image img(32, 32);
    drawPiece(img, 1, 1, 30, 8, 5.5, ramp, face);
    if (marks & MarkRed) stamp(img, 6, 6, redMark);
    if (marks & MarkYellow) stamp(img, 20, 6, yellowMark);
    if (marks & MarkBlue) stamp(img, 12, 24, blueMark);
    return img;
}

// A hole in the board in the square of `size` pixels at (x0,y0): dark
// at its top-left wall, lit along its lower right, with a dim floor.
void drawSocket(Image& img, int x0, int y0, int size, double radius, double scale) {
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            Surface s = pillow(x, y, x0, y0, size, radius, 5.0);
            if (s.depth < 0) continue;
            double lit = std::max(-s.facing, 0.0) * scale, dark = std::max(s.facing, 0.0) * scale;
            bool odd = (x + y) & 1;
            // The floor, half in shadow: darker than any tile, and the solid
            // black landing dot still stands out on it.
            std::uint8_t c = odd ? Black : DarkGrey;
            if (s.depth < 1.0) {
                // The lip: dim above the shadowed wall, bright at the lower right.
                c = s.facing < -0.35 ? White : s.facing < 0.35 ? (odd ? Grey : DarkGrey) : DarkGrey;
            } else if (s.depth < 1.0 + 3.2 * dark && s.facing > 0.2) {
                c = Black;                                   // wall and cast shadow
            } else if (s.depth < 1.0 + 2.4 * lit && s.facing < -0.2) {
                c = Grey;                                    // the lit wall
            } else if (s.depth < 1.0 + 3.4 * lit && s.facing < -0.2) {
                c = odd ? Grey : DarkGrey;
            } else if (s.depth < 1.0 + 4.4 * dark && s.facing > 0.2) {
                c = odd ? Black : DarkGrey;
            }
            img.set(x, y, c);
        }
}

// The empty cell.
Image socket() {
    Image img(32, 32);
    drawSocket(img, 1, 1, 30, 8, 1.0);
    return img;
}

struct Ring {
    double cx, cy;
    std::vector<std::uint8_t> ramp;   // shadow, body, glint
};

// The emblem: three rings, red, yellow and blue, each lying over one
// neighbour and under the other, so that they hold together as three.
Image emblem() {
    Image img(32, 32);
    const double mean = 8.3, halfWidth = 1.5;
    const std::vector<Ring> rings = {
        {11.85, 12.4, {Red, BrightRed, White}},
        {20.15, 12.4, {Yellow, BrightYellow, White}},
        {16.0, 19.6, {Blue, BrightBlue, White}},
    };
    // over[a] is the ring that ring a lies on top of.
    const int over[3] = {1, 2, 0};
    auto band = [&](int k, double px, double py) {
        double dx = px - rings[std::size_t(k)].cx, dy = py - rings[std::size_t(k)].cy;
        return std::fabs(std::sqrt(dx * dx + dy * dy) - mean) - halfWidth;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double px = x + 0.5, py = y + 0.5;
            int top = -1;
            for (int k = 0; k < 3; ++k) {
                if (band(k, px, py) >= 0) continue;
                if (top < 0 || over[k] == top) top = k;
            }
            if (top < 0) continue;
            // A black gap where a ring passes under another.
            bool gap = false;
            for (int k = 0; k < 3; ++k)
                if (over[k] == top && band(k, px, py) < 0.9) gap = true;
            if (gap) continue;
            const Ring& r = rings[std::size_t(top)];
            double dx = px - r.cx, dy = py - r.cy;
            double dist = std::sqrt(dx * dx + dy * dy);
            double u = (dist - mean) / halfWidth;
            u = std::clamp(u, -1.0, 1.0);
            double nz = std::sqrt(std::max(1 - u * u, 0.0));
            double nx = dist > 0 ? dx / dist * u : 0, ny = dist > 0 ? dy / dist * u : 0;
            double ll = std::sqrt(lightX * lightX + lightY * lightY + lightZ * lightZ);
            double light = (nx * lightX + ny * lightY + nz * lightZ) / ll;
            std::size_t shade = light > 0.75 ? 2 : light < -0.2 ? 0 : 1;
            img.at(x, y) = r.ramp[shade];
        }
    return img;
}

// The about box's second picture: a red tile jumping over a yellow one
// into an empty socket.
Image jump() {
    Image img(32, 30);
    // Small pieces drawn by hand: 'w' white, 'h' the bright colour,
    // 'f' the face colour (grey for the socket's lit wall), 'g' dark grey,
    // 'k' black, '.' left as it is.
    const std::vector<std::string> miniTile = {
        "..hhhhhh..",
        ".whhhhhhf.",
        "hhffffffkf",
        "hfffffffkf",
        "hfffffffkf",
        "hfffffffkf",
        "hfffffffkf",
        "hffffffkkf",
        ".fkkkkkkf.",
        "..ffffff..",
    };
    const std::vector<std::string> miniSocket = {
        "..gggggg..",
        ".gkkkkkkf.",
        "gkkkkkkkfw",
        "gkkgggggfw",
        "gkkgggggfw",
        "gkkgggggfw",
        "gkkgggggfw",
        "gkkgggggfw",
        ".gffffffw.",
        "..wwwwww..",
    };
    auto mini = [&](int x0, int y0, const std::vector<std::string>& art, std::uint8_t face, std::uint8_t bright) {
        for (int y = 0; y < int(art.size()); ++y)
            for (int x = 0; x < int(art[std::size_t(y)].size()); ++x) {
                char ch = art[std::size_t(y)][std::size_t(x)];
                std::uint8_t c = Black;
                if (ch == 'w') c = White;
                else if (ch == 'h') c = bright;
                else if (ch == 'f') c = face;
                else if (ch == 'g') c = DarkGrey;
                if (ch != '.') img.set(x0 + x, y0 + y, c);
            }
    };
    mini(0, 20, miniTile, Red, BrightRed);
    mini(11, 20, miniTile, Yellow, BrightYellow);
    mini(22, 20, miniSocket, Grey, Grey);
    // The path of the jump: an arc from the red tile to the socket.
    const double cx = 16, cy = 21.5, radius = 13.5;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 32; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double d = std::fabs(std::sqrt(dx * dx + dy * dy) - radius);
            if (dy > -4.5 || dx > 9.5) continue;
            if (d < 0.75) img.at(x, y) = White;
        }
    // Arrow head pointing down into the socket.
    const std::vector<std::string> head = {
        "#######",
        ".#####.",
        "..###..",
        "...#...",
    };
    for (int sy = 0; sy < int(head.size()); ++sy)
        for (int sx = 0; sx < 7; ++sx)
            if (head[std::size_t(sy)][std::size_t(sx)] == '#') img.set(23 + sx, 13 + sy, White);
    return img;
}

// Appends an image block: width, height, then each row as four plane
// strips, leftmost pixel in the top bit, two bytes to a word, low first.
void appendBlock(std::vector<std::uint16_t>& words, const Image& img) {
    words.push_back(std::uint16_t(img.w));
    words.push_back(std::uint16_t(img.h));
    std::vector<std::uint8_t> bytes;
    int strip = (img.w + 7) / 8;
    for (int y = 0; y < img.h; ++y)
        for (int p = 0; p < 4; ++p)
            for (int b = 0; b < strip; ++b) {
                std::uint8_t byte = 0;
                for (int i = 0; i < 8; ++i) {
                    int x = b * 8 + i;
                    if (x < img.w && ((img.at(x, y) >> p) & 1)) byte = std::uint8_t(byte | (0x80 >> i));
                }
                bytes.push_back(byte);
            }
    if (bytes.size() % 2) bytes.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        words.push_back(std::uint16_t(bytes[i] | (bytes[i + 1] << 8)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makepic VORENDAL.PIC\n");
        return 2;
    }
    const int fileWords = 2571, pictureWords = 258;

    const std::vector<std::uint8_t> redRamp = {Black, Red, BrightRed, White};
    const std::vector<std::uint8_t> orangeRamp = {Black, Orange, BrightOrange, White};
    const std::vector<std::uint8_t> yellowRamp = {Black, Yellow, BrightYellow, White};
    const std::vector<std::uint8_t> greenRamp = {Black, Green, BrightGreen, White};
    const std::vector<std::uint8_t> blueRamp = {Black, Blue, BrightBlue, White};
    const std::vector<std::uint8_t> purpleRamp = {Black, Purple, BrightMagenta, White};
    const std::vector<std::uint8_t> greyRamp = {Black, DarkGrey, Grey, White};

    std::vector<Image> pictures;
    pictures.push_back(socket());
    pictures.push_back(tile(redRamp, 1, MarkRed));
    pictures.push_back(tile(orangeRamp, 1, MarkRed | MarkYellow));
    pictures.push_back(tile(yellowRamp, 1, MarkYellow));
    pictures.push_back(tile(greenRamp, 1, MarkYellow | MarkBlue));
    pictures.push_back(tile(blueRamp, 1, MarkBlue));
    pictures.push_back(tile(purpleRamp, 1, MarkBlue | MarkRed));
    pictures.push_back(tile(greyRamp, 2, MarkRed | MarkYellow | MarkBlue));
    pictures.push_back(emblem());
    pictures.push_back(jump());

    std::vector<std::uint16_t> words;
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        if (words.size() != k * pictureWords) {
            std::fprintf(stderr, "makepic: picture %zu misplaced\n", k);
            return 1;
        }
        appendBlock(words, pictures[k]);
    }
    if (words.size() > std::size_t(fileWords)) {
        std::fprintf(stderr, "makepic: pictures take %zu words, the file holds %d\n", words.size(), fileWords);
        return 1;
    }
    words.resize(fileWords, 0);

    // Write beside the target, then rename over it, so that a failed run
    // never leaves a half-written file.
    const std::string target = argv[1];
    const std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "makepic: cannot create %s\n", temp.c_str());
        return 1;
    }
    bool ok = true;
    for (std::uint16_t w : words)
        if (std::fprintf(f, "%d\r\n", int(std::int16_t(w))) < 0) ok = false;
    if (std::fflush(f) != 0) ok = false;
    if (std::fclose(f) != 0) ok = false;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "makepic: cannot write %s\n", target.c_str());
        std::filesystem::remove(temp, ec);
        return 1;
    }
    return 0;
}
