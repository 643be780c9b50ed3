// Image blocks: layout, round trips and clipping.
#include "canvas_fixture.h"

namespace vorendal::test {
namespace {

using BlockTest = CanvasTest;

// Byte k of a block held in little-endian words.
int byteAt(const std::vector<uint16_t>& b, int k) { return k % 2 ? b[k / 2] >> 8 : b[k / 2] & 0xFF; }

TEST_F(BlockTest, SizesInWords) {
    EXPECT_EQ(imageBlockWords(32, 32), 258);
    EXPECT_EQ(imageBlockWords(301, 201) * 2, 30556);
    EXPECT_LE(imageBlockWords(301, 201), 15281);  // fits the dialog buffer
    EXPECT_EQ(imageBlockWords(1, 1), 4);          // header and one byte per plane
    EXPECT_EQ(imageBlockWords(9, 2), 2 + 8);
}

TEST_F(BlockTest, DialogAreaRoundTrip) {
    paintPattern();
    const auto before = snapshot();
    std::vector<uint16_t> buffer(15281, 0xABCD);
    captureBlock(170, 140, 470, 340, buffer);
    EXPECT_EQ(buffer[0], 301);
    EXPECT_EQ(buffer[1], 201);
    EXPECT_EQ(buffer[30556 / 2], 0xABCD);  // nothing written past the block
    // The corners in the other order make the same block.
    std::vector<uint16_t> swapped(15281, 0xABCD);
    captureBlock(470, 340, 170, 140, swapped);
    EXPECT_EQ(swapped, buffer);

    fillBox(100, 100, 500, 400, 0);
    putBlock(170, 140, buffer);
    const auto after = snapshot();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inBlock = x >= 170 && x <= 470 && y >= 140 && y <= 340;
            const int i = y * kScreenWidth + x;
            ASSERT_EQ(after[i], inBlock ? before[i] : (x >= 100 && x <= 500 && y >= 100 && y <= 400) ? 0 : before[i])
                << x << "," << y;
        }
}

TEST_F(BlockTest, PlaneLayoutOfAColour5Tile) {
    fillBox(64, 80, 95, 111, 5);
    std::vector<uint16_t> b(imageBlockWords(32, 32));
    captureBlock(64, 80, 95, 111, b);
    ASSERT_EQ(b[0], 32);
    ASSERT_EQ(b[1], 32);
    for (int row = 0; row < 32; ++row)
        for (int i = 0; i < 16; ++i) {
            const int plane = i / 4;
            EXPECT_EQ(byteAt(b, 4 + row * 16 + i), plane % 2 == 0 ? 255 : 0)
                << "row " << row << " byte " << i;
        }
}

TEST_F(BlockTest, BytesAreLittleEndianAndMostSignificantBitIsLeftmost) {
    // Row of 16: pixel 0 colour 1, pixel 9 colour 8, the rest 0.
    setPixel(10, 10, 1);
    setPixel(19, 10, 8);
    std::vector<uint16_t> b(imageBlockWords(16, 1));
    captureBlock(10, 10, 25, 10, b);
    // Per plane two bytes, one word: plane 0 holds 0x80 0x00, plane 3 0x00 0x40.
    const std::vector<uint16_t> expected = {16, 1, 0x0080, 0, 0, 0x4000};
    EXPECT_EQ(b, expected);
}

TEST_F(BlockTest, PaddingComesFromTheRightAndIsIgnoredOnPut) {
    fillBox(0, 0, 639, 479, 15);
    fillBox(100, 50, 104, 51, 0);   // a 5 x 2 black rectangle, white to its right
    fillBox(636, 50, 639, 51, 0);   // a 4 x 2 one at the right edge
    std::vector<uint16_t> inside(imageBlockWords(5, 2)), edge(imageBlockWords(4, 2));
    captureBlock(100, 50, 104, 51, inside);
    captureBlock(636, 50, 639, 51, edge);
    for (int k = 4; k < 12; ++k) {
        EXPECT_EQ(byteAt(inside, k), 0x07) << "byte " << k;  // three pixels of white padding
        EXPECT_EQ(byteAt(edge, k), 0x00) << "byte " << k;    // nothing beyond the screen
    }

    fillBox(0, 0, 639, 479, 3);
    putBlock(200, 300, inside);
    EXPECT_EQ(countColour(0), 10);
    EXPECT_EQ(px(205, 300), 3);
    EXPECT_EQ(px(204, 301), 0);
}

TEST_F(BlockTest, PutOffTheScreenIsClipped) {
    fillBox(0, 0, 31, 31, 6);
    std::vector<uint16_t> tile(imageBlockWords(32, 32));
    captureBlock(0, 0, 31, 31, tile);
    clearScreen();
    struct Case {
        int x, y, visible;
    };
    const Case cases[] = {{-10, -20, 22 * 12}, {620, 470, 20 * 10}, {700, 10, 0}, {-32, 0, 0}};
    for (const Case& c : cases) {
        clearScreen();
        putBlock(c.x, c.y, tile);
        EXPECT_EQ(countColour(6), c.visible) << c.x << "," << c.y;
    }
}

TEST_F(BlockTest, ShortBuffersAreLeftAlone) {
    paintPattern();
    const auto before = snapshot();
    // A block claiming 32 x 32 with only part of its data.
    std::vector<uint16_t> shortBlock(100, 0xFFFF);
    shortBlock[0] = 32;
    shortBlock[1] = 32;
    putBlock(10, 10, shortBlock);
    putBlock(10, 10, std::span<const uint16_t>(shortBlock.data(), 1));
    putBlock(10, 10, {});
    EXPECT_EQ(snapshot(), before);

    std::vector<uint16_t> small(imageBlockWords(32, 32) - 1, 0x1234);
    captureBlock(0, 0, 31, 31, small);
    EXPECT_EQ(small, std::vector<uint16_t>(small.size(), 0x1234));
}

}  // namespace
}  // namespace vorendal::test
