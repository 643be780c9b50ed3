// The frame's fit on a browser page, by the window and what keeps clear
// of it.
#include <gtest/gtest.h>

#include "platform/page_fit.h"

#include <cstdlib>

namespace platform {
namespace {

TEST(PageFit, TableOfWindows) {
    struct Case {
        const char* name;
        PageRoom room;
        int width, height;
        bool sharp;
    };
    const Case cases[] = {
        // Two whole device pixels a frame pixel, the corner above it.
        {"1300 x 1040", {1300, 1040, 60, 30}, 1280, 960, true},
        // Just over a whole factor once the corner is free: the whole one,
        // within 90 % of the most.
        {"1400 x 1050", {1400, 1050, 60, 30}, 1280, 960, true},
        // Far over: all it can, not whole.
        {"1330 x 990", {1330, 990, 60, 30}, 1240, 930, true},
        {"1366 x 657", {1366, 657, 60, 30}, 876, 657, true},
        // The frame's own shape: the corner's room taken off the top.
        {"800 x 600", {800, 600, 60, 30}, 720, 540, true},
        // The controls below the frame held upright.
        {"a phone upright", {1170, 2532, 150, 90, 0, 384}, 1170, 877, true},
        // Smaller than the frame: smoothed.
        {"a small window", {500, 400, 60, 30}, 453, 340, false},
        // The controls beside the frame turned.
        {"a tablet turned", {1024, 768, 60, 30, 128, 0}, 896, 672, true},
        {"a phone turned", {2532, 1170, 150, 90, 300, 0}, 1560, 1170, true},
        {"no corner", {1280, 960}, 1280, 960, true},
    };
    for (const Case& c : cases) {
        const PageFit f = fitFrame(c.room);
        EXPECT_EQ(f.width, c.width) << c.name;
        EXPECT_EQ(f.height, c.height) << c.name;
        EXPECT_EQ(f.sharp, c.sharp) << c.name;
        // Never cropped, and clear of the controls.
        EXPECT_LE(f.width, c.room.width - c.room.controlsWidth) << c.name;
        EXPECT_LE(f.height, c.room.height - c.room.controlsHeight) << c.name;
    }
}

TEST(PageFit, TheCornerStaysFree) {
    // The centred frame leaves the corner its room on the right or the top,
    // with the controls beside it or below it or without them.
    const double controls[][2] = {{0, 0}, {96, 0}, {0, 80}};
    for (const auto& c : controls)
        for (double w = 300; w <= 2000; w += 37)
            for (double h = 200; h <= 1600; h += 29) {
                const PageRoom r{w, h, 70, 34, c[0], c[1]};
                const PageFit f = fitFrame(r);
                const double across = w - c[0], along = h - c[1];
                const bool right = (across - f.width) / 2 >= r.cornerWidth - 1e-6;
                const bool top = (along - f.height) / 2 >= r.cornerHeight - 1e-6;
                EXPECT_TRUE(right || top) << w << " x " << h << " controls " << c[0] << " x " << c[1];
                EXPECT_LE(f.width, across) << w << " x " << h;
                EXPECT_LE(f.height, along) << w << " x " << h;
                // The frame keeps its shape, to a device pixel.
                EXPECT_LE(std::abs(f.width * 3 - f.height * 4), 4) << w << " x " << h;
            }
}

}  // namespace
}  // namespace platform
