// The 8 x 16 font table.
#include <gtest/gtest.h>

#include <cstring>

#include "display/font.h"

namespace vorendal::test {
namespace {

bool set(int ch, int x, int y) { return kFont8x16[ch][y] & (0x80 >> x); }

TEST(FontTest, CheckMarkRisesToTheRight) {
    // Character 251: the lowest set pixels lie left of the highest ones.
    int top = -1, bottom = -1;
    for (int y = 0; y < 16; ++y)
        if (kFont8x16[251][y]) {
            if (top < 0) top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0);
    ASSERT_GT(bottom, top + 4);
    int topRight = -1, bottomRight = -1;
    for (int x = 0; x < 8; ++x) {
        if (set(251, x, top)) topRight = x;
        if (set(251, x, bottom)) bottomRight = x;
    }
    EXPECT_LT(bottomRight, topRight);
    // ... and it has a short stroke rising to the left of its foot.
    int leftmost = 8;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < 8; ++x)
            if (set(251, x, y)) leftmost = std::min(leftmost, x);
    EXPECT_LT(leftmost, bottomRight - 1);
}

TEST(FontTest, LettersDifferAndSpaceIsBlank) {
    EXPECT_NE(std::memcmp(kFont8x16['A'], kFont8x16['B'], 16), 0);
    EXPECT_NE(std::memcmp(kFont8x16['0'], kFont8x16['O'], 16), 0);
    const uint8_t blank[16] = {};
    EXPECT_EQ(std::memcmp(kFont8x16[' '], blank, 16), 0);
    for (int ch = '!'; ch <= '~'; ++ch)
        EXPECT_NE(std::memcmp(kFont8x16[ch], blank, 16), 0) << "character " << ch;
}

}  // namespace
}  // namespace vorendal::test
