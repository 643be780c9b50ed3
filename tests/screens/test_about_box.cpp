// The about box: its lines and pictures, any key or click closing it,
// and the screen beneath coming back pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "display/board_view.h"
#include "display/canvas.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/harness.h"
#include "ui/about_box.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;

// Each test queues keys, clicks and calls as a script, then calls showAboutBox() itself, which
// plays the script while the box is open. A queued call therefore reads the screen with the box on
// it, and the lines after showAboutBox() see what it leaves behind. What closes the box has to be
// queued after the call that looks at it. The fixture supplies a test pattern, a copy of the
// screen and a comparison with the stored pictures.
class AboutBox : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        testing::enterTestGraphics();
    }
    // A screen where every pixel differs from its neighbours.
    static void paintPattern() {
        // Neighbours differ by 7 or 8 across and by 3 down, modulo 16, so a background put back
        // even one pixel off would not match.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) setPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
    }
    static std::vector<uint8_t> screen() {
        const auto& f = platform::frame();
        // A copy, since the frame itself goes on changing while the box opens and closes.
        return std::vector<uint8_t>(&f.pixels[0][0], &f.pixels[0][0] + 640 * 480);
    }
    // Whether the screen at (x, y) shows the picture, pixel for pixel.
    static bool pictureAt(int picture, int x, int y) {
        // Pictures 0 to 8 start at equal strides; the second emblem has a start of its own.
        const int start = picture <= 8 ? picture * kPictureStride : kSecondEmblemWord;
        const uint16_t* block = tilePictures.data() + start;
        const int w = block[0], h = block[1], strip = (w + 7) / 8;
        const auto* bytes = reinterpret_cast<const uint8_t*>(block + 2);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                int c = 0;
                for (int plane = 0; plane < 4; ++plane) {
                    // A row is four plane strips one after another, the leftmost pixel in the
                    // highest bit. With 4-byte strips, pixel 10 of row 1 on plane 2 is byte (4 +
                    // 2) * 4 + 1 = 25, bit 5.
                    const uint8_t b = bytes[(py * 4 + plane) * strip + px / 8];
                    if ((b >> (7 - px % 8)) & 1) c |= 1 << plane;
                }
                if (pixel(x + px, y + py) != c) return false;
            }
        // An empty block would pass the loops with nothing compared, so it counts as a mismatch.
        return w > 0 && h > 0;
    }
};

TEST_F(AboutBox, ShowsTheNameTheMakersLinesAndThePictures) {
    bool checked = false;
    headless::call([&] {
        EXPECT_EQ(textAt(11, 33, 17), "Vorendal DOS v1.0");
        for (const AboutLine& l : kAboutLines) {
            const int len = static_cast<int>(std::strlen(l.text));
            EXPECT_EQ(textAt(l.row, l.col, len), l.text);
        }
        EXPECT_EQ(textAt(14, 23, 36), std::string(36, ' ')) << "row 14 stays empty";
        EXPECT_EQ(textAt(20, 38, 4), " OK ");
        EXPECT_TRUE(pictureAt(8, 195, 165));
        EXPECT_TRUE(pictureAt(9, 418, 165));
        EXPECT_EQ(pixel(171, 141), 15);  // the raised frame
        EXPECT_EQ(pixel(469, 339), 8);
        // The pointer is hidden just before the box opens, so the box must have shown it.
        EXPECT_TRUE(headless::pointerIsVisible());
        checked = true;
    });
    headless::key("\r");
    mouseHide();
    showAboutBox();
    // Without this the test would also pass if the queued call had never run.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(headless::scriptDone());
}

TEST_F(AboutBox, TheMakersLinesFitTheirPlaces) {
    // In the order of kAboutLines. The loop runs to kAboutLineCount, so a line added there needs
    // its place here.
    const struct {
        int row, col;
    } places[] = {{12, 32}, {13, 35}, {15, 26}, {16, 25}, {17, 25}, {18, 25}};
    for (int i = 0; i < kAboutLineCount; ++i) {
        const AboutLine& l = kAboutLines[i];
        EXPECT_EQ(l.row, places[i].row);
        EXPECT_EQ(l.col, places[i].col);
        const int last = l.col + static_cast<int>(std::strlen(l.text)) - 1;
        EXPECT_LE(last, 58) << l.text;
        // Rows 12 and 13 end before the picture at columns 53 to 57.
        if (l.row <= 13) {
            EXPECT_LT(last, 53) << l.text;
        }
        EXPECT_GT(std::strlen(l.text), 0u);
    }
}

TEST_F(AboutBox, AnyKeyOrClickClosesItAndEveryPixelComesBack) {
    struct Case {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"escape", [] { headless::key("\x1b"); }},
        {"enter", [] { headless::key("\r"); }},
        {"letter", [] { headless::type("a"); }},
        {"arrow", [] { headless::arrow('K'); }},
        {"click on OK", [] { headless::click(310, 310); }},
        {"click on the box", [] { headless::click(200, 160); }},
        {"click elsewhere", [] { headless::click(5, 470, 2); }},
    };
    for (const Case& c : cases) {
        headless::reset();
        testing::enterTestGraphics();
        paintPattern();
        const std::vector<uint8_t> before = screen();
        bool open = false;
        // Queued ahead of the closing input, so it sees the box before that input can close it.
        headless::call([&] { open = textAt(11, 33, 17) == "Vorendal DOS v1.0"; });
        c.close();
        mouseHide();
        showAboutBox();
        EXPECT_TRUE(open) << c.name;
        EXPECT_TRUE(headless::scriptDone()) << c.name;
        EXPECT_TRUE(screen() == before) << c.name;
        EXPECT_FALSE(headless::pointerIsVisible()) << c.name;
        EXPECT_EQ(mouseQuery(0), 0) << c.name;
        EXPECT_EQ(readKey(), "") << c.name << ": the closing key stays with the box";
    }
}

TEST_F(AboutBox, AKeyWaitingAsItOpensIsDropped) {
    headless::type("q");
    // Takes the "q" in now, so it is already waiting when the box opens.
    idlePass(false);  // typed before the box opens
    bool stillOpen = false;
    // Had the "q" closed the box, its title would not be here; the "w" closes it.
    headless::call([&] { stillOpen = textAt(11, 33, 17) == "Vorendal DOS v1.0"; });
    headless::type("w");
    mouseHide();
    showAboutBox();
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(headless::scriptDone());
}

}  // namespace
}  // namespace vorendal
