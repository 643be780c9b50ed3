// Reads a screenshot of the game the way a player would: which picture
// stands in each cell, which jump is possible, what text is shown.
//
//   e2e_check cells SHOT.rgb PIC BOARD    every cell of the board shows a picture
//   e2e_check move SHOT.rgb PIC BOARD [K] prints "x1 y1 x2 y2": a legal jump
//                                         (the K-th in board order, counted
//                                         round, else the first)
//   e2e_check hinted SHOT.rgb PIC BOARD BEFORE.rgb
//                                         prints "x1 y1 x2 y2": the legal jump
//                                         of the board in BEFORE whose two
//                                         cells carry a mark in SHOT (the
//                                         only two cells that do)
//   e2e_check text SHOT.rgb ROW COL LEN   prints the text there (rows 1..30,
//                                         columns 1..80, as the game counts),
//                                         "?" for a glyph beyond ASCII
//   e2e_check letters SHOT.rgb ROW COL LEN
//                                         the same, each glyph of code page
//                                         437 as its character in UTF-8
//   e2e_check picture SHOT.rgb PIC HEX COL ROW
//                                         prints the picture (0..7) in that
//                                         cell of that grid, -1 for none
//   e2e_check board SHOT.rgb PIC BOARD    prints the picture of each cell, a row a line
//   e2e_check steer SHOT.rgb PIC BOARD    prints the keys (as xdotool names them)
//                                         that take the board cursor from the
//                                         cell its frame stands on to the
//                                         landing cell the hint's marks show
//                                         and play the move there: J L I K,
//                                         then space
//
// SHOT.rgb is the 640 x 480 frame as raw 8-bit RGB.
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/board_view.h"
#include "display/canvas.h"
#include "files/file_rules.h"
#include "model/board.h"
#include "model/rules.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "tests/support/glyph_match.h"

using namespace vorendal;

namespace {

// The game's text grid of 8 x 16 cells, counted from 1.
constexpr int kTextRows = 30;
constexpr int kTextCols = 80;

struct Shot {
    std::vector<unsigned char> rgb;
    unsigned colour(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
        return rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
    }
};

bool readShot(const char* path, Shot& s) {
    std::ifstream in(path, std::ios::binary);
    s.rgb.assign(std::istreambuf_iterator<char>(in), {});
    return s.rgb.size() == 640u * 480u * 3u;
}

unsigned paletteColour(int index) {
    const int32_t v = kGamePalette[index];
    auto c = [](int x) { return static_cast<unsigned>(platform::screenLevel(x)); };
    return c(v & 63) << 16 | c((v >> 8) & 63) << 8 | c((v >> 16) & 63);
}

// The colour index of each pixel of picture p.
std::array<int, 1024> pictureIndices(const std::array<uint16_t, kPictureWords>& pics, int p) {
    std::array<int, 1024> out{};
    const uint16_t* w = pics.data() + p * kPictureStride + 2;
    auto byte = [&](int k) { return (k & 1) ? (w[k / 2] >> 8) : (w[k / 2] & 0xFF); };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int c = 0;
            for (int plane = 0; plane < 4; ++plane)
                if (byte(y * 16 + plane * 4 + x / 8) & (0x80 >> (x % 8))) c |= 1 << plane;
            out[y * 32 + x] = c;
        }
    return out;
}

// Which of pictures 0..7 the cell shows, -1 when none.
int pictureAt(const Shot& s, const std::array<uint16_t, kPictureWords>& pics, int hex, Cell c) {
    const Pixel p = cellToPixel(hex, c);
    for (int pic = 0; pic <= 7; ++pic) {
        const auto idx = pictureIndices(pics, pic);
        bool same = true;
        for (int i = 0; i < 1024 && same; ++i)
            same = s.colour(p.x + i % 32, p.y + i / 32) == paletteColour(idx[i]);
        if (same) return pic;
    }
    return -1;
}

// Whether the picture fills the cell's inside (4 to 27 each way), where
// neither the board cursor's frame nor anything but a mark is drawn.
bool insideIs(const Shot& s, const std::array<int, 1024>& picture, Pixel p) {
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x)
            if (s.colour(p.x + x, p.y + y) != paletteColour(picture[y * 32 + x])) return false;
    return true;
}

// The board cursor's frame on the cell's rim: white, black, black, white
// from the rim inwards, on its left and its right side.
bool cursorFrameOn(const Shot& s, Pixel p) {
    for (int i = 0; i < 4; ++i) {
        const unsigned want = paletteColour(i == 0 || i == 3 ? 15 : 0);
        if (s.colour(p.x + i, p.y + 16) != want || s.colour(p.x + 31 - i, p.y + 9) != want) return false;
    }
    return true;
}

// The keys from the cursor to the hint's landing cell, found over the
// cells of board `number` with the game's own steps of the cursor.
int steer(const Shot& shot, const std::array<uint16_t, kPictureWords>& pics, int number) {
    Game g;
    loadLevel(g.board, number);
    const int hex = g.board.at(kHeaderCol, 1);
    g.state.position.hexGrid = hex;
    std::array<std::array<int, 1024>, 8> pictures;
    for (int p = 0; p <= 7; ++p) pictures[p] = pictureIndices(pics, p);
    std::optional<Cell> cursor, landing;
    int marks = 0;
    for (int r = 1; r <= rowCount(hex); ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c) {
            if (g.board.at(c, r) == kNoCell) continue;
            g.board.at(c, r) = 0;
            const Pixel p = cellToPixel(hex, {c, r});
            if (cursorFrameOn(shot, p)) cursor = Cell{c, r};
            bool plain = false;
            for (const auto& picture : pictures) plain = plain || insideIs(shot, picture, p);
            if (plain) continue;
            // A mark: the selected tile's has a white centre.
            ++marks;
            if (shot.colour(p.x + 15, p.y + 15) != paletteColour(15)) landing = Cell{c, r};
        }
    if (!cursor || !landing || marks != 2) {
        std::printf("cursor %s, %d marks, landing %s\n", cursor ? "seen" : "not seen", marks,
                    landing ? "seen" : "not seen");
        return 1;
    }
    // The fewest keys, breadth first.
    struct Way {
        Cell at;
        std::string keys;
    };
    std::vector<Way> ways{{*cursor, ""}};
    std::vector<Cell> seen{*cursor};
    static const std::pair<CursorMove, const char*> steps[] = {
        {CursorMove::Left, "j"}, {CursorMove::Right, "l"}, {CursorMove::Up, "i"}, {CursorMove::Down, "k"}};
    for (size_t k = 0; k < ways.size(); ++k) {
        if (ways[k].at == *landing) {
            std::printf("%sspace\n", ways[k].keys.c_str());
            return 0;
        }
        for (const auto& [move, key] : steps) {
            const Cell next = cursorStep(g, ways[k].at, move);
            if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
            seen.push_back(next);
            ways.push_back({next, ways[k].keys + key + " "});
        }
    }
    std::printf("no way to the landing cell\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string cmd = argv[1];
    Shot shot;
    if (!readShot(argv[2], shot)) {
        std::fprintf(stderr, "bad screenshot %s\n", argv[2]);
        return 2;
    }
    if ((cmd == "text" || cmd == "letters") && argc == 6) {
        const int row = std::stoi(argv[3]), col = std::stoi(argv[4]), len = std::stoi(argv[5]);
        // The text grid: rows 1 to 30, columns 1 to 80.
        if (row < 1 || row > kTextRows || col < 1 || len < 0 || col + len - 1 > kTextCols) {
            std::fprintf(stderr, "text at row %d column %d, %d long, is off the screen (rows 1 to %d, columns 1 to %d)\n",
                         row, col, len, kTextRows, kTextCols);
            return 2;
        }
        const bool letters = cmd == "letters";
        std::string out;
        for (int k = 0; k < len; ++k) {
            const int x0 = (col + k - 1) * 8, y0 = (row - 1) * 16;
            const int ch =
                testing::glyphAt(x0, y0, 32, letters ? 255 : 126, [&](int x, int y) { return shot.colour(x, y) != 0; });
            const char c = static_cast<char>(ch);
            out += ch < 0 ? "?" : letters ? platform::utf8Of437(std::string_view(&c, 1)) : std::string(1, c);
        }
        std::printf("%s\n", out.c_str());
        return 0;
    }
    if (cmd != "picture" && argc != 5 && !(argc == 6 && (cmd == "move" || cmd == "hinted"))) return 2;
    std::array<uint16_t, kPictureWords> pics{};
    const auto text = readWholeFile(argv[3], kLargestPictureFile);
    if (!text || !parseTilePictures(*text, pics)) return 2;
    if (cmd == "steer") return steer(shot, pics, std::stoi(argv[4]));
    if (cmd == "picture") {
        if (argc != 7) return 2;
        const int hex = std::stoi(argv[4]);
        std::printf("%d\n", pictureAt(shot, pics, hex, {std::stoi(argv[5]), std::stoi(argv[6])}));
        return 0;
    }
    // The marks are read off SHOT, the board off the shot before them.
    Shot marked;
    if (cmd == "hinted") {
        if (argc != 6 || !readShot(argv[5], marked)) return 2;
        std::swap(shot, marked);
    }
    Game g;
    loadLevel(g.board, std::stoi(argv[4]));
    g.state.position.hexGrid = g.board.at(kHeaderCol, 1);
    g.state.position.colourLimit = 6;
    int shown = 0;
    for (int r = 1; r <= rowCount(g.state.position.hexGrid); ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c) {
            if (g.board.at(c, r) == kNoCell) continue;
            const int pic = pictureAt(shot, pics, g.state.position.hexGrid, {c, r});
            if (pic < 0) {
                std::printf("no picture at cell %d,%d\n", c, r);
                return 1;
            }
            g.board.at(c, r) = static_cast<int16_t>(pic);
            ++shown;
        }
    if (cmd == "board") {
        for (int r = 1; r <= rowCount(g.state.position.hexGrid); ++r) {
            for (int c = g.board.first(r); c <= g.board.last(r); ++c)
                std::printf("%c", g.board.at(c, r) == kNoCell ? '.' : static_cast<char>('0' + g.board.at(c, r)));
            std::printf("\n");
        }
        return 0;
    }
    if (cmd == "cells") {
        std::printf("%d cells\n", shown);
        return 0;
    }
    std::vector<Jump> jumps;
    for (int r = 1; r <= rowCount(g.state.position.hexGrid); ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c)
            for (int d = 0; d < directionCount(g.state.position.hexGrid); ++d)
                if (g.board.at(c, r) >= 1 && g.board.at(c, r) <= 7 && isLegalJump(g, {c, r}, d))
                    jumps.push_back({{c, r}, {c + 2 * kDirections[d].dc, r + 2 * kDirections[d].dr}});
    std::optional<Jump> jump;
    if (cmd == "hinted") {
        const auto isMarked = [&](Cell c) { return pictureAt(marked, pics, g.state.position.hexGrid, c) < 0; };
        // Two marks, no more: a message over the board hides many cells.
        int marks = 0;
        for (int r = 1; r <= rowCount(g.state.position.hexGrid); ++r)
            for (int c = g.board.first(r); c <= g.board.last(r); ++c)
                marks += g.board.at(c, r) != kNoCell && isMarked({c, r});
        for (const Jump& j : jumps)
            if (marks == 2 && !jump && isMarked(j.from) && isMarked(j.to)) jump = j;
    } else if (!jumps.empty()) {
        jump = argc == 6 ? jumps[static_cast<size_t>(std::stoul(argv[5]) % jumps.size())] : *firstLegalJump(g);
    }
    if (!jump) {
        std::printf("no move\n");
        return 1;
    }
    const Pixel a = cellToPixel(g.state.position.hexGrid, jump->from);
    const Pixel b = cellToPixel(g.state.position.hexGrid, jump->to);
    std::printf("%d %d %d %d\n", a.x + 16, a.y + 16, b.x + 16, b.y + 16);
    return 0;
}
