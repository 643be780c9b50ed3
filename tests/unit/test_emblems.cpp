// The two emblems are arcs closed by fills that stop only at pixels of
// their own colour: a gap anywhere would flood the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "app/startup.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "ui/screen_frames.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

using testing::pixel;

class Emblems : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        testing::enterTestGraphics();
    }
    static int countColour(int c) {
        int n = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) n += pixel(x, y) == c;
        return n;
    }
};

TEST_F(Emblems, MenuBarEmblemFillsStayInsideItsRing) {
    fillBox(0, 0, 639, 479, 7);
    fillBox(44, 64, 60, 79, 0);
    drawEmblem();
    int stray = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            if (std::hypot(x - 52, y - 72) <= 9) continue;
            const bool well = x >= 44 && x <= 60 && y >= 64 && y <= 79;
            stray += pixel(x, y) != (well ? 0 : 7);
        }
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(pixel(53, 75), 13);
    EXPECT_EQ(pixel(54, 69), 11);
    EXPECT_EQ(pixel(48, 72), 9);
    for (int c : {9, 11, 13}) EXPECT_GT(countColour(c), 40) << "colour " << c;
}

TEST_F(Emblems, TitleEmblemFillsStayInsideItsCircle) {
    showTitleScreen();
    // Everything but the three text lines at the top lies in the circle.
    int stray = 0;
    for (int y = 64; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (std::hypot(x - 320, y - 240) > 101 && pixel(x, y) != 0) ++stray;
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(testing::textAt(2, 32, 11), "Welcome to ");
    EXPECT_EQ(pixel(345, 283), 13);
    EXPECT_EQ(pixel(345, 197), 11);
    EXPECT_EQ(pixel(270, 240), 9);
    for (int c : {9, 11, 13}) EXPECT_GT(countColour(c), 5000) << "colour " << c;
}

}  // namespace
}  // namespace vorendal
