// The first window's scale: its borders and title bar count.
#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace platform {
namespace {

TEST(WindowFit, TheLargestScaleThatFitsWithTheBorders) {
    // The first and third numbers add to the width, the second and fourth to the height, once
    // whatever the scale: openbox at scale 2 needs 1280 + 1 + 1 = 1282 by 960 + 20 + 5 = 985.
    const WindowBorders none{}, openbox{1, 20, 1, 5}, windows{8, 31, 8, 8};
    struct Case {
        const char* name;
        int usableWidth, usableHeight;
        WindowBorders borders;
        // Whole factors, and 1 even where the frame does not fit. With the windows borders, scale
        // 3 needs 1440 + 31 + 8 = 1479 rows, so 1480 gives 3 and 1400 only 2.
        int scale;
    } cases[] = {
        {"1280 x 1024, no borders", 1280, 1024, none, 2},
        {"1280 x 1024, 1 px sides", 1280, 1024, openbox, 1},
        {"1282 x 985, just fits", 1282, 985, openbox, 2},
        {"1282 x 984, one row short", 1282, 984, openbox, 1},
        {"1281 x 985, one column short", 1281, 985, openbox, 1},
        {"1920 x 1040 below a task bar", 1920, 1040, windows, 2},
        {"2560 x 1400", 2560, 1400, windows, 2},
        {"2560 x 1480", 2560, 1480, windows, 3},
        {"3840 x 2160", 3840, 2160, windows, 4},
        {"smaller than the frame", 600, 400, openbox, 1},
        {"nothing usable", 0, 0, none, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittingScale(640, 480, c.usableWidth, c.usableHeight, c.borders), c.scale) << c.name;
}

}  // namespace
}  // namespace platform
