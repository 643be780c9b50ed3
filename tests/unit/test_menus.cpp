// The menu bar: keys, pull-downs, grey items and check marks.
#include <gtest/gtest.h>

#include "display/canvas.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/menus.h"
#include "ui/mymo.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;
using testing::textColourAt;

TEST(MenuKeys, GameKeysTranslateToCommands) {
    struct Case {
        std::string key;
        int history, redo;
        int menu, item;
    } cases[] = {
        {"\x1b", 0, 0, 1, 12}, {"x", 0, 0, 1, 12}, {"X", 0, 0, 1, 12}, {"n", 0, 0, 1, 1},
        {"B", 0, 0, 1, 2},     {"o", 0, 0, 1, 4},  {"d", 0, 0, 1, 5},  {"s", 0, 0, 1, 7},
        {"v", 0, 0, 1, 8},     {"e", 0, 0, 1, 10}, {"p", 0, 0, 3, 1},  {"P", 0, 0, 3, 1},
        {"a", 0, 0, 4, 1},     {"h", 0, 0, 4, 3},  {"?", 0, 0, 4, 5},  {"/", 0, 0, 4, 5},
        {"\r", 0, 0, 0, 0},    {"q", 0, 0, 0, 0},
        // Arrows only when there is something to take back or make again.
        {std::string{'\0', 'K'}, 0, 0, 0, 0}, {std::string{'\0', 'K'}, 1, 0, 2, 1},
        {std::string{'\0', 'M'}, 1, 0, 0, 0}, {std::string{'\0', 'M'}, 0, 1, 2, 2},
        {std::string{'\0', 'H'}, 2, 0, 2, 4}, {std::string{'\0', 'P'}, 0, 0, 0, 0},
        {std::string{'\0', 'P'}, 0, 3, 2, 5}, {std::string{'\0', ';'}, 5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        const Command got = gameKeyCommand(c.key, c.history, c.redo);
        EXPECT_EQ(got.menu, c.menu) << "key " << int(c.key.back());
        EXPECT_EQ(got.item, c.item) << "key " << int(c.key.back());
    }
}

TEST(MenuKeys, EditorKeysTranslateToCommands) {
    struct Case {
        std::string key;
        int menu, item;
    } cases[] = {
        {"\x1b", 1, 10}, {"x", 1, 10}, {"n", 1, 1}, {"o", 1, 3}, {"s", 1, 5}, {"v", 1, 6},
        {"r", 1, 8},     {"\r", 1, 8}, {"f", 2, 1}, {"i", 2, 2}, {"-", 2, 4}, {"+", 2, 5},
        {"6", 3, 1},     {"4", 3, 2},  {"?", 4, 1}, {"/", 4, 1}, {"k", 0, 0},
        {std::string{'\0', 'K'}, 2, 7}, {std::string{'\0', 'M'}, 2, 8},
        {std::string{'\0', 'H'}, 2, 9}, {std::string{'\0', 'P'}, 2, 10},
    };
    for (const Case& c : cases) {
        const Command got = editorKeyCommand(c.key);
        EXPECT_EQ(got.menu, c.menu) << c.key;
        EXPECT_EQ(got.item, c.item) << c.key;
    }
}

TEST(MenuStrip, MenuIndexAndStripBounds) {
    EXPECT_EQ(menuIndexAt(41), 0);
    EXPECT_EQ(menuIndexAt(65), 0);
    EXPECT_EQ(menuIndexAt(66), 1);
    EXPECT_EQ(menuIndexAt(161), 1);
    EXPECT_EQ(menuIndexAt(162), 2);
    EXPECT_EQ(menuIndexAt(353), 3);
    EXPECT_EQ(menuIndexAt(449), 4);
    EXPECT_EQ(menuIndexAt(450), 5);
    EXPECT_TRUE(inMenuStrip(41, 61));
    EXPECT_FALSE(inMenuStrip(40, 70));
    EXPECT_FALSE(inMenuStrip(470, 70));
    EXPECT_FALSE(inMenuStrip(100, 60));
    EXPECT_FALSE(inMenuStrip(100, 80));
}

class PullDown : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        testing::enterTestGraphics();
        fillBox(0, 0, 639, 479, 4);
    }
};

TEST_F(PullDown, FirstMenuBoxItemsAndChoice) {
    headless::call([] {
        EXPECT_EQ(pixel(68, 84), 15);
        EXPECT_EQ(pixel(208, 296), 8);
        EXPECT_EQ(pixel(200, 200), 0);
        EXPECT_EQ(textAt(7, 12, 3), "New");
        EXPECT_EQ(textAt(18, 12, 4), "Exit");
        EXPECT_EQ(pixel(100, 16 * 3 + 86), 15);  // separator 3 is a line
        EXPECT_EQ(pixel(67, 83), 15);            // the outer ring of the frame
        EXPECT_EQ(pixel(66, 83), 4);
    });
    headless::click(100, 16 * 12 + 90);  // item 12
    const Command c = openPullDown(100, MenuLook{});
    EXPECT_EQ(c.menu, 1);
    EXPECT_EQ(c.item, 12);
    EXPECT_EQ(pixel(200, 200), 4) << "the screen under the box is back";
    EXPECT_EQ(pixel(67, 83), 4);
}

TEST_F(PullDown, PressOnAnotherTitleSwitchesMenusAndOwnTitleCloses) {
    int opened = 0;
    headless::call([&] { opened += textAt(7, 24, 4) == "Undo"; });
    headless::click(300, 70);  // " Option"
    headless::call([&] { opened += textAt(7, 36, 13) == "Preference..."; });
    headless::click(300, 70);  // its own title closes it
    const Command c = openPullDown(200, MenuLook{});
    EXPECT_EQ(c.menu, 0);
    EXPECT_EQ(opened, 2);
}

TEST_F(PullDown, PressBelowTheItemsOrOnASeparator) {
    headless::click(300, 118);  // below " Option"'s only item
    EXPECT_EQ(openPullDown(300, MenuLook{}).menu, 0);
    headless::click(400, 16 * 2 + 90);  // separator 2 of "  Help"
    const Command c = openPullDown(400, MenuLook{});
    EXPECT_EQ(c.menu, 4);
    EXPECT_EQ(c.item, 2);
}

TEST_F(PullDown, AKeyClosesTheMenuAndIsDropped) {
    headless::type("n");
    EXPECT_EQ(openPullDown(100, MenuLook{}).menu, 0);
    EXPECT_EQ(readKey(), "");
}

TEST_F(PullDown, GreyItemsAndCheckMarks) {
    MenuLook look;
    look.historyCount = 0;
    look.redoCount = 2;
    headless::call([] {
        EXPECT_EQ(textColourAt(7, 24), 8);   // Undo
        EXPECT_EQ(textColourAt(8, 24), 15);  // Redo
        EXPECT_EQ(textColourAt(10, 24), 8);  // Undo All
        EXPECT_EQ(textColourAt(11, 24), 15); // Redo All
    });
    headless::type(" ");
    openPullDown(200, look);

    look.markState = 2;
    look.boardNumber = 0;
    headless::call([] {
        EXPECT_EQ(textAt(7, 46, 1), "\xfb");
        EXPECT_EQ(textColourAt(9, 48), 8);  // High Score on a custom board
    });
    headless::type(" ");
    openPullDown(400, look);

    look.editor = true;
    look.hexGrid = 0;
    readMenus(MenuSetId::Editor);
    headless::call([] {
        EXPECT_EQ(textAt(8, 34, 1), "\xfb");  // Square
        EXPECT_EQ(textAt(7, 34, 1), " ");
    });
    headless::type(" ");
    openPullDown(300, look);
}

TEST_F(PullDown, EmblemOpensTheAboutBox) {
    static int about = 0;
    about = 0;
    headless::click(50, 70);
    EXPECT_EQ(openPullDown(100, MenuLook{}, [] { ++about; }).menu, 0);
    EXPECT_EQ(about, 1);
}

}  // namespace
}  // namespace vorendal
