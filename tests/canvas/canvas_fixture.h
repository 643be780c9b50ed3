// Shared set-up of the canvas tests: a fresh headless frame in graphics
// mode, and small readers over its pixels.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display/canvas.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace vorendal::test {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        ASSERT_TRUE(enterGraphicsMode());
        platform::frame().changed = false;
    }

    static int px(int x, int y) { return platform::frame().pixels[y][x]; }

    // A copy of the pixels, to compare before and after.
    static std::vector<uint8_t> snapshot() {
        const auto& p = platform::frame().pixels;
        return std::vector<uint8_t>(&p[0][0], &p[0][0] + sizeof p);
    }

    // Fills the screen with a pattern of all 16 colours.
    static void paintPattern() {
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) setPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
    }

    // Number of pixels where `pred(x, y)` is true.
    static int count(const std::function<bool(int, int)>& pred) {
        int n = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (pred(x, y)) ++n;
        return n;
    }

    static int countColour(int c) {
        return count([c](int x, int y) { return px(x, y) == c; });
    }
};

}  // namespace vorendal::test
