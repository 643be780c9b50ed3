// The frame's fit on a browser page, by the window and what keeps clear
// of it.
#include <gtest/gtest.h>

#include "platform/page_fit.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

TEST(PageFit, TableOfWindows) {
    struct Case {
        const char* name;
        PageRoom room;
        int width, height;
        bool sharp;
        double left = 0, down = 0;
    };
    const Case cases[] = {
        // Two whole device pixels a frame pixel, the corner above it.
        {"1300 x 1040", {1300, 1040, 60, 30}, 1280, 960, true},
        // Just over a whole factor once the corner is free: the whole one,
        // within 90 % of the most.
        {"1400 x 1050", {1400, 1050, 60, 30}, 1280, 960, true},
        // The whole factor, moved down off the corner.
        {"1330 x 990", {1330, 990, 60, 30}, 1280, 960, true, 0, 15},
        {"1366 x 657", {1366, 657, 60, 30}, 876, 657, true},
        // The frame's own shape: the corner's room taken off the top.
        {"800 x 600", {800, 600, 60, 30}, 760, 570, true, 0, 15},
        // The controls below the frame held upright.
        {"a phone upright", {1170, 2532, 150, 90, 0, 384}, 1170, 877, true},
        // Smaller than the frame: smoothed.
        {"a small window", {500, 400, 60, 30}, 493, 370, false, 0, 15},
        // As tall as the window, moved left of the corner.
        {"480 x 320", {480, 320, 50, 30}, 426, 320, false, 23},
        // The controls beside the frame turned, the corner beside them.
        {"a tablet turned", {1024, 768, 60, 30, 128, 0}, 896, 672, true},
        {"a phone turned", {2532, 1170, 150, 90, 300, 0}, 1560, 1170, true},
        {"568 x 320 turned", {1136, 640, 100, 60, 184, 0}, 853, 640, true},
        {"no corner", {1280, 960}, 1280, 960, true},
    };
    for (const Case& c : cases) {
        const PageFit f = fitFrame(c.room);
        EXPECT_EQ(f.width, c.width) << c.name;
        EXPECT_EQ(f.height, c.height) << c.name;
        EXPECT_EQ(f.sharp, c.sharp) << c.name;
        EXPECT_DOUBLE_EQ(f.left, c.left) << c.name;
        EXPECT_DOUBLE_EQ(f.down, c.down) << c.name;
        // Never cropped, and clear of the controls.
        EXPECT_LE(f.width, c.room.width - c.room.controlsWidth) << c.name;
        EXPECT_LE(f.height, c.room.height - c.room.controlsHeight) << c.name;
    }
}

TEST(PageFit, TheLargestFitLeavesTheCornerFree) {
    // Where the page puts the frame (centred with the controls beside it
    // or below it, or without them, then moved), it leaves the corner its
    // room on the right or the top, inside the window and off the
    // controls; and no larger frame would, but for a whole factor within
    // 90 % of the largest.
    const double controls[][2] = {{0, 0}, {96, 0}, {0, 80}};
    for (const auto& c : controls)
        for (double w = 300; w <= 2000; w += 37)
            for (double h = 200; h <= 1600; h += 29) {
                const PageRoom r{w, h, 70, 34, c[0], c[1]};
                const PageFit f = fitFrame(r);
                const double across = w - c[0], along = h - c[1];
                const double left = (across - f.width) / 2 - f.left, top = (along - f.height) / 2 + f.down;
                const auto where = [&] { return testing::Message() << w << " x " << h << " controls " << c[0] << " x " << c[1]; };
                EXPECT_GE(left, -1e-6) << where();
                EXPECT_GE(top, -1e-6) << where();
                EXPECT_LE(left + f.width, across + 1e-6) << where();
                EXPECT_LE(top + f.height, along + 1e-6) << where();
                EXPECT_TRUE(w - (left + f.width) >= r.cornerWidth - 1e-6 || top >= r.cornerHeight - 1e-6) << where();
                EXPECT_TRUE(f.left == 0 || f.down == 0) << where();
                // The frame keeps its shape, to a device pixel.
                EXPECT_LE(std::abs(f.width * 3 - f.height * 4), 4) << where();
                const double s = f.scale == std::floor(f.scale) ? f.scale / 0.9 + 1e-3 : f.scale + 2.0 / 640;
                const double bw = 640 * s, bh = 480 * s;
                const bool beside = bw <= across && bw <= w - r.cornerWidth && bh <= along;
                const bool below = bw <= across && bh <= along - r.cornerHeight;
                EXPECT_FALSE(beside || below) << where() << ": " << bw << " x " << bh << " fits too";
            }
}

}  // namespace
}  // namespace platform
