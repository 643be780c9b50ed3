// The help viewer on the headless machine: the index, the topics with
// their example moves, and the navigation bar by mouse and by key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "display/board_view.h"
#include "display/canvas.h"
#include "files/help_file.h"
#include "help/help_viewer.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::pixel;
using testing::textAt;

// The help file the build made, beside the tile pictures.
const fs::path kBuiltHelp = fs::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP";

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line of a topic as the built file holds it.
std::string firstLine(int topic) {
    const std::string text = readTopicText(readBytes(kBuiltHelp), HelpTopicStarts[topic - 1]);
    return text.substr(0, text.find('\r'));
}

class HelpViewer : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        testing::enterTestGraphics();
        fs::copy_file(kBuiltHelp, dir / "VORENDAL.HLP");
    }
    static void restart() {
        headless::reset();
        testing::enterTestGraphics();
    }
    // 0 for the index page, 1..9 for a topic, -1 for anything else.
    static int page() {
        if (textAt(3, 34, 13) == "Vorendal Help" && textAt(5, 30, 5) == "Index") return 0;
        for (int k = 1; k <= kHelpTopicCount; ++k) {
            const std::string line = firstLine(k);
            if (textAt(2, 2, 78) == line + std::string(78 - line.size(), ' ')) return k;
        }
        return -1;
    }
    static void recordPage(std::vector<int>& into) {
        headless::call([&into] { into.push_back(page()); });
    }
    // A click on the index band of an entry (1..10).
    static void chooseEntry(int k) { headless::click(320, 32 * k + 70); }
    static void clickWord(int answer) { headless::click(80 * (8 - answer) + 35, 455); }
    // Runs the viewer on the input queued so far, then looks at the page
    // and presses Escape: the page seen then, or kLeft when the viewer
    // had already returned, the look and the Escape untaken (-3 for any
    // other ending).
    static constexpr int kLeft = -2;
    static int pageAfterInput() {
        std::vector<int> seen;
        recordPage(seen);
        headless::key("\x1b");
        runHelpViewer();
        if (seen.empty()) return headless::stepsLeft() == 2 ? kLeft : -3;
        return headless::scriptDone() && seen.size() == 1 ? seen[0] : -3;
    }
    // Runs the viewer; true when it left with the whole script taken.
    static bool run() {
        runHelpViewer();
        return headless::scriptDone();
    }
};

TEST_F(HelpViewer, TheIndexPage) {
    bool checked = false;
    headless::call([&] {
        EXPECT_EQ(textAt(3, 34, 13), "Vorendal Help");
        EXPECT_EQ(textAt(5, 30, 5), "Index");
        const char* entries[] = {"  Introduction", "    Jumping",  "    Landing",
                                 "   Main Menu",   "   Preference", "     Editor",
                                 "  Editor Menu",  "      Tips",   "Copyright Notice",
                                 "   Exit Help"};
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(textAt(5 + 2 * k, 33, 16), (entries[k - 1] + std::string(16, ' ')).substr(0, 16));
            EXPECT_EQ(pixel(240, 32 * k + 57), 15) << k;  // the raised frame
            EXPECT_EQ(pixel(400, 32 * k + 84), 8) << k;
        }
        EXPECT_EQ(textAt(29, 29, 26), "Click on a topic for help.");
        EXPECT_EQ(pixel(1, 1), 15);
        EXPECT_EQ(pixel(638, 478), 8);
        // The two emblem pictures beside the title.
        std::array<uint16_t, kPictureStride> shown{};
        for (int x : {150, 458}) {
            captureBlock(x, 20, x + 31, 51, shown);
            EXPECT_TRUE(std::equal(shown.begin(), shown.end(),
                                   tilePictures.begin() + 8 * kPictureStride));
        }
        EXPECT_TRUE(headless::pointerIsVisible());
        checked = true;
    });
    headless::key("\x1b");
    EXPECT_TRUE(run());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(headless::pointerIsVisible());
}

TEST_F(HelpViewer, IndexBandsCountByYAlone) {
    struct Case {
        int x, y;
        int shown;  // the topic shown, or kLeft
    } cases[] = {
        {320, 40, 1},  {320, 55, 1},  {320, 87, 1},  {320, 88, 1},     {320, 119, 1},
        {320, 120, 2}, {10, 150, 2},  {630, 152, 3}, {320, 343, 8},    {320, 344, 9},
        {320, 375, 9}, {320, 376, kLeft}, {5, 407, kLeft}, {320, 408, 1}, {320, 470, 1},
    };
    for (const Case& c : cases) {
        restart();
        headless::click(c.x, c.y);
        EXPECT_EQ(pageAfterInput(), c.shown) << c.x << "," << c.y;
    }
}

// A key counts with the band the pointer rests on: Escape anywhere and any
// key on "   Exit Help" leave the viewer, any other key shows the introduction.
TEST_F(HelpViewer, KeysOnTheIndex) {
    const std::string up = std::string(1, '\0') + "H";
    struct Case {
        std::string key;
        int y;      // where the pointer rests
        int shown;  // the topic shown, or kLeft
    } cases[] = {
        {"q", 390, kLeft},  {"\r", 376, kLeft},  {up, 407, kLeft}, {" ", 400, kLeft},
        {"\x1b", 390, kLeft}, {"\x1b", 200, kLeft}, {"\x1b", 20, kLeft},
        {"q", 375, 1},  {"\r", 408, 1},  {up, 200, 1},  {"q", 40, 1},  {"5", 250, 1},
    };
    for (const Case& c : cases) {
        restart();
        headless::move(320, c.y);
        headless::key(c.key);
        EXPECT_EQ(pageAfterInput(), c.shown) << static_cast<int>(c.key.back()) << " at y " << c.y;
    }
}

TEST_F(HelpViewer, StepsThroughEveryTopicWithNext) {
    std::vector<int> seen;
    std::vector<std::string> bars;
    chooseEntry(1);
    for (int k = 1; k <= kHelpTopicCount; ++k) {
        recordPage(seen);
        headless::call([&] {
            bars.push_back(textAt(29, 43, 5) + textAt(29, 53, 5) + textAt(29, 63, 4) +
                           textAt(29, 73, 4));
        });
        clickWord(kHelpNext);
    }
    recordPage(seen);  // Next on topic 9: the index
    chooseEntry(10);
    EXPECT_TRUE(run());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    ASSERT_EQ(bars.size(), 9u);
    for (const std::string& b : bars) EXPECT_EQ(b, "IndexPrev.NextExit");
}

TEST_F(HelpViewer, PrevOnTopicOneAndIndexGoToTheIndex) {
    std::vector<int> seen;
    chooseEntry(1);
    clickWord(kHelpPrev);
    recordPage(seen);
    chooseEntry(9);
    clickWord(kHelpPrev);
    recordPage(seen);
    clickWord(kHelpIndex);
    recordPage(seen);
    chooseEntry(4);
    clickWord(kHelpExit);
    EXPECT_TRUE(run());
    EXPECT_EQ(seen, (std::vector<int>{0, 8, 0}));
}

TEST_F(HelpViewer, TheBarsHitAreasAtTheirBorders) {
    struct Case {
        int x, y;
        int shown;  // the page after the press on topic 5, or kLeft
    } cases[] = {
        {314, 455, 5}, {315, 455, 0},  {394, 455, 0},  {395, 455, 4},     {474, 455, 4},
        {475, 455, 6}, {554, 455, 6},  {555, 455, kLeft}, {634, 470, kLeft}, {635, 455, 5},
        {400, 439, 5}, {400, 440, 4},  {400, 479, 4},  {200, 455, 5},
    };
    for (const Case& c : cases) {
        restart();
        chooseEntry(5);
        headless::click(c.x, c.y);
        EXPECT_EQ(pageAfterInput(), c.shown) << c.x << "," << c.y;
    }
}

TEST_F(HelpViewer, APressCountsWhereTheButtonIsDown) {
    // Pressed above the bar, moved onto "Prev." with the button held.
    std::vector<int> seen;
    chooseEntry(5);
    headless::press(420, 300);
    headless::move(420, 455);
    headless::release(420, 455);
    recordPage(seen);
    // Pressed on "Next", released on "Exit": the press counts.
    headless::drag(500, 455, 600, 455);
    recordPage(seen);
    headless::key("\x1b");
    EXPECT_TRUE(run());
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
}

TEST_F(HelpViewer, KeysOnTheBar) {
    struct Case {
        const char* name;
        std::string key;
        int shown;  // after the key on topic 5, or kLeft
    } cases[] = {
        {"right", std::string(1, '\0') + "M", 6}, {"down", std::string(1, '\0') + "P", 6},
        {"letter", "k", 6},                        {"letter H", "H", 6},
        {"left", std::string(1, '\0') + "K", 4},  {"up", std::string(1, '\0') + "H", 0},
        {"enter", "\r", kLeft},                    {"escape", "\x1b", kLeft},
        {"ctrl+c", "\x03", kLeft},
    };
    for (const Case& c : cases) {
        restart();
        chooseEntry(5);
        headless::key(c.key);
        EXPECT_EQ(pageAfterInput(), c.shown) << c.name;
    }
}

// The pictures of the example moves stand where they should, "->" between.
TEST_F(HelpViewer, ExampleMovesOfJumpingAndLanding) {
    int checked = 0;
    auto check = [&](int topic) {
        for (const HelpExample& e : kHelpExamples) {
            if (e.topic != topic) continue;
            std::array<uint16_t, kPictureStride> shown{};
            for (int i = 0; i < 3; ++i) {
                for (auto [x, picture] : {std::pair{kExampleBeforeX[i], e.before[i]},
                                          std::pair{kExampleAfterX[i], e.after[i]}}) {
                    captureBlock(x, e.y, x + 31, e.y + 31, shown);
                    EXPECT_TRUE(std::equal(shown.begin(), shown.end(),
                                           tilePictures.begin() + picture * kPictureStride))
                        << "topic " << topic << " y " << e.y << " x " << x;
                }
            }
            EXPECT_EQ(textAt(e.arrowRow, kExampleArrowCol, 2), "->");
            ++checked;
        }
    };
    chooseEntry(2);
    headless::call([&] { check(2); });
    clickWord(kHelpNext);
    headless::call([&] { check(3); });
    clickWord(kHelpExit);
    EXPECT_TRUE(run());
    EXPECT_EQ(checked, 8);
}

// A topic of our own making shows the text rules.
class HelpText : public HelpViewer {
protected:
    // A file whose topic 1 holds `text`, every other topic "Topic k".
    void writeHelp(const std::string& text) {
        std::string bytes(HelpTopicStarts[kHelpTopicCount - 1] + 20, '\\');
        bytes.replace(2, text.size() + 1, text + "\\");
        for (int k = 2; k <= kHelpTopicCount; ++k) {
            const std::string t = "Topic " + std::to_string(k) + "\\";
            bytes.replace(HelpTopicStarts[k - 1] - 1, t.size(), t);
        }
        std::ofstream(dir / "VORENDAL.HLP", std::ios::binary | std::ios::trunc) << bytes;
    }
    static void showTopicOne(std::function<void()> check) {
        chooseEntry(1);
        headless::call(std::move(check));
        headless::key("\x1b");
    }
};

// Column 1 lies under the screen's frame; every line here starts with a
// space, as the game's own text does.
TEST_F(HelpText, CarriageReturnsNeverShowAndTabsStopAtEightNPlusOne) {
    writeHelp("A\tB\r\n C\r\n\r\n 1234567\tD\t\tE\r\n x\ry\r\n 12345678\tF");
    showTopicOne([] {
        EXPECT_EQ(textAt(2, 2, 9), "A      B ");  // A at 2, B at 9
        EXPECT_EQ(textAt(3, 2, 2), "C ");         // CR LF: exactly one new line
        EXPECT_EQ(textAt(4, 2, 30), std::string(30, ' '));
        // From column 9 a tab still moves on, to 17; then 25 and 33.
        EXPECT_EQ(textAt(5, 2, 32), "1234567" + std::string(8, ' ') + "D" + std::string(15, ' ') + "E");
        EXPECT_EQ(textAt(6, 2, 3), "xy ");        // a lone CR draws nothing
        EXPECT_EQ(textAt(7, 2, 16), "12345678" + std::string(7, ' ') + "F");
    });
    EXPECT_TRUE(run());
}

TEST_F(HelpText, LongLinesWrapAndATopicWithoutItsEndRunsToTheFileEnd) {
    const std::string line(79, 'w');  // columns 2 to 80
    writeHelp(line + "zxy\r\n next");
    // Topic 9 loses its backslash: its text ends with the file.
    std::string bytes = readBytes(dir / "VORENDAL.HLP");
    bytes.resize(HelpTopicStarts[8] - 1);
    bytes += "last words";
    std::ofstream(dir / "VORENDAL.HLP", std::ios::binary | std::ios::trunc) << bytes;
    bool wrapped = false, ended = false;
    chooseEntry(1);
    headless::call([&] {
        wrapped = textAt(2, 2, 78) == line.substr(0, 78) && textAt(3, 2, 3) == "xy " &&
                  textAt(4, 2, 5) == "next ";
    });
    headless::key(std::string(1, '\0') + "H");
    chooseEntry(9);
    headless::call([&] { ended = textAt(2, 2, 11) == "last words " && textAt(3, 2, 5) == "     "; });
    headless::key("\x1b");
    EXPECT_TRUE(run());
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(ended);
}

TEST_F(HelpText, AMissingFileSaysSoAndReturns) {
    fs::remove(dir / "VORENDAL.HLP");
    fillBox(0, 0, 639, 479, 5);
    std::string message;
    headless::call([&] { message = textAt(14, 28, 24); });
    headless::key(" ");
    EXPECT_TRUE(run());
    EXPECT_EQ(message, "VORENDAL.HLP file error.");
    EXPECT_EQ(pixel(300, 240), 5) << "the caller's screen is back";
    EXPECT_FALSE(headless::pointerIsVisible());
}

TEST_F(HelpText, AnUnreadableFileIsLikeAMissingOne) {
    fs::remove(dir / "VORENDAL.HLP");
    fs::create_directory(dir / "VORENDAL.HLP");
    std::string message;
    headless::call([&] { message = textAt(14, 28, 24); });
    headless::key(" ");
    EXPECT_TRUE(run());
    EXPECT_EQ(message, "VORENDAL.HLP file error.");
}

}  // namespace
}  // namespace vorendal
