// The drawing surface: 640 x 480 pixels in 16 palette colours with an
// 80 x 30 text grid of 8 x 16 cells over it. Every operation draws at once
// into the platform frame; there is no page to flush.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vorendal {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Passed as a colour: the text colour at the time of the call.
constexpr int currentColour = -1;

// Drawing state, one for the whole program.
struct Canvas {
    int textColour = 15;
    int cursorRow = 1;  // text grid, from 1
    int cursorCol = 1;
    int lastX = 0;      // where the latest line or box ended
    int lastY = 0;
};
extern Canvas canvas;

// The game palette, packed as blue * 65536 + green * 256 + red (0..63 each).
extern const int32_t kGamePalette[16];
// The standard 16-colour text-mode palette, packed the same way.
extern const int32_t kStandardPalette[16];

// Mode and palette.
bool enterGraphicsMode();  // false when the display cannot give 640 x 480
void setPalette(const int32_t values[16]);
void leaveGraphicsMode();

// Text.
void clearScreen();
void setTextColour(int c);
void moveTextCursor(int row, int col);
void printText(std::string_view s);
void printLine(std::string_view s);
void tabTo(int n);

// Figures; all clip to the screen.
void drawLine(int x1, int y1, int x2, int y2, int c);
void drawLineTo(int x2, int y2, int c);
void drawBox(int x1, int y1, int x2, int y2, int c);
void fillBox(int x1, int y1, int x2, int y2, int c);
void drawCircle(int cx, int cy, double r, int c);
void drawArc(int cx, int cy, double r, int c, double start, double end);
void floodFill(int x, int y, int c);

// Image blocks: word 0 width, word 1 height, then per row four plane
// strips of ceil(w / 8) bytes, packed little-endian into 16-bit words.
int imageBlockWords(int w, int h);
void captureBlock(int x1, int y1, int x2, int y2, std::span<uint16_t> buffer);
void putBlock(int x, int y, std::span<const uint16_t> block);

// Reads and writes of single pixels, clipped (reads outside give 0).
int getPixel(int x, int y);
void setPixel(int x, int y, int c);

}  // namespace vorendal
