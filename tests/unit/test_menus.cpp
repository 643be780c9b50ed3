// The menu bar: keys, pull-downs, grey items and check marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/canvas.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/menus.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;
using testing::textColourAt;

using G = GameCommand;
using E = EditorCommand;

TEST(MenuKeys, GameKeysTranslateToCommands) {
    // The two counts are the moves that can be taken back and made again. They matter to the
    // arrows alone: Left gives None at 0, 0 and Undo at 1, 0, while Down needs a redo count above
    // 0 to give RedoAll.
    struct Case {
        std::string key;
        int history, redo;
        G command;
    } cases[] = {
        {"\x1b", 0, 0, G::Exit}, {"x", 0, 0, G::Exit},     {"X", 0, 0, G::Exit},
        {"n", 0, 0, G::New},      {"B", 0, 0, G::NewBoard}, {"o", 0, 0, G::Open},
        {"d", 0, 0, G::OpenBoard}, {"s", 0, 0, G::Save},    {"v", 0, 0, G::SaveAs},
        {"e", 0, 0, G::Editor},   {"p", 0, 0, G::Preference}, {"P", 0, 0, G::Preference},
        {"a", 0, 0, G::ShowAllMove}, {"h", 0, 0, G::HighScore}, {"?", 0, 0, G::Help},
        {"/", 0, 0, G::Help},     {"\r", 0, 0, G::None},    {"q", 0, 0, G::None},
        {"-", 0, 0, G::None},     {"6", 0, 0, G::None},
        // Arrows only when there is something to take back or make again.
        {std::string{'\0', 'K'}, 0, 0, G::None}, {std::string{'\0', 'K'}, 1, 0, G::Undo},
        {std::string{'\0', 'M'}, 1, 0, G::None}, {std::string{'\0', 'M'}, 0, 1, G::Redo},
        {std::string{'\0', 'H'}, 2, 0, G::UndoAll}, {std::string{'\0', 'P'}, 0, 0, G::None},
        {std::string{'\0', 'P'}, 0, 3, G::RedoAll}, {std::string{'\0', ';'}, 5, 5, G::None},
    };
    // The last byte is printed as a number, since keys such as Escape have no visible form and an
    // arrow starts with a zero byte. Left, which is a zero and 'K', shows as 75.
    for (const Case& c : cases)
        EXPECT_EQ(gameKeyCommand(c.key, c.history, c.redo), c.command) << "key " << int(c.key.back());
}

// The same key can differ from its meaning in the game: Enter plays the board here and does
// nothing there, and "p" has no command here. The arrows need no counts, as they move the board's
// tiles and not through a history.
TEST(MenuKeys, EditorKeysTranslateToCommands) {
    struct Case {
        std::string key;
        E command;
    } cases[] = {
        {"\x1b", E::Exit}, {"x", E::Exit}, {"n", E::New}, {"o", E::Open}, {"s", E::Save},
        {"v", E::SaveAs}, {"r", E::Play}, {"\r", E::Play}, {"f", E::Fill}, {"i", E::Invert},
        {"-", E::FlipHorizontal}, {"+", E::FlipVertical}, {"6", E::Hex}, {"4", E::Square},
        {"?", E::Help}, {"/", E::Help}, {"k", E::None}, {"p", E::None},
        {std::string{'\0', 'K'}, E::MoveLeft}, {std::string{'\0', 'M'}, E::MoveRight},
        {std::string{'\0', 'H'}, E::MoveUp}, {std::string{'\0', 'P'}, E::MoveDown},
    };
    for (const Case& c : cases) EXPECT_EQ(editorKeyCommand(c.key), c.command) << c.key;
}

// Every command stands where its menu shows it: the places the screens,
// the keys and the pull-downs share.
TEST(MenuTables, CommandsStandAtTheirItems) {
    // Menus and items count from 1, and a separator uses up a number like an item. Save is thus
    // item 7 of the first menu although it is only the fifth command in it.
    struct GameCase {
        G command;
        int menu, item;
        const char* text;
    } game[] = {
        {G::New, 1, 1, "New"}, {G::NewBoard, 1, 2, "New Board..."}, {G::Open, 1, 4, "Open..."},
        {G::OpenBoard, 1, 5, "Open Board..."}, {G::Save, 1, 7, "Save"},
        {G::SaveAs, 1, 8, "Save As..."}, {G::Editor, 1, 10, "Editor"}, {G::Exit, 1, 12, "Exit"},
        {G::Undo, 2, 1, "Undo"}, {G::Redo, 2, 2, "Redo"}, {G::UndoAll, 2, 4, "Undo All"},
        {G::RedoAll, 2, 5, "Redo All"}, {G::Preference, 3, 1, "Preference..."},
        {G::ShowAllMove, 4, 1, "Show All Move"}, {G::HighScore, 4, 3, "High Score"},
        {G::Help, 4, 5, "Help"},
    };
    MenuSet inForce;
    // The editor's set is read first so that the game's set has something to replace; a reader
    // that only added its items would leave both in the list.
    readMenus(inForce, MenuSetId::Editor);
    readMenus(inForce, MenuSetId::Game);
    EXPECT_EQ(inForce.set, MenuSetId::Game);
    // Each command is looked up in both directions, from place to command and back, and its text
    // in the fixed table and in the set in force. The tables count from 0, hence the - 1 on menu
    // and item.
    for (const GameCase& c : game) {
        EXPECT_EQ(gameCommandAt({c.menu, c.item}), c.command) << c.text;
        EXPECT_EQ(placeOf(c.command).menu, c.menu) << c.text;
        EXPECT_EQ(placeOf(c.command).item, c.item) << c.text;
        EXPECT_EQ(static_cast<int>(menuOf(c.command)), c.menu) << c.text;
        EXPECT_EQ(gameMenuTable()[c.menu - 1].items[c.item - 1].text, c.text);
        EXPECT_EQ(inForce.menus[c.menu - 1].items[c.item - 1], c.text);
    }
    EXPECT_EQ(inForce.menus[0].items.size(), 12u) << "no item left from the editor's set";
    EXPECT_EQ(gameCommandAt({1, 3}), G::None) << "a separator";
    EXPECT_EQ(gameCommandAt({3, 2}), G::None) << "past the last item";
    EXPECT_EQ(gameMenuTable()[1].title, "  Move");
    EXPECT_EQ(inForce.menus[1].title, "  Move");

    struct EditorCase {
        E command;
        int menu, item;
    } editor[] = {
        {E::New, 1, 1}, {E::Open, 1, 3}, {E::Save, 1, 5}, {E::SaveAs, 1, 6}, {E::Play, 1, 8},
        {E::Exit, 1, 10}, {E::Fill, 2, 1}, {E::Invert, 2, 2}, {E::FlipHorizontal, 2, 4},
        {E::FlipVertical, 2, 5}, {E::MoveLeft, 2, 7}, {E::MoveRight, 2, 8}, {E::MoveUp, 2, 9},
        {E::MoveDown, 2, 10}, {E::Hex, 3, 1}, {E::Square, 3, 2}, {E::Help, 4, 1},
    };
    for (const EditorCase& c : editor) {
        EXPECT_EQ(editorCommandAt({c.menu, c.item}), c.command);
        EXPECT_EQ(placeOf(c.command).menu, c.menu);
        EXPECT_EQ(placeOf(c.command).item, c.item);
        EXPECT_EQ(static_cast<int>(menuOf(c.command)), c.menu);
    }
    EXPECT_EQ(editorMenuTable()[0].items.size(), 10u);
    EXPECT_EQ(editorMenuTable()[1].items[6].text, "Move Left");
    // Going back shortens the menus: the first from 12 items to 10, the fourth from at least 5 to
    // 1. Writing over the old items without cutting the list would show here.
    readMenus(inForce, MenuSetId::Editor);
    EXPECT_EQ(inForce.set, MenuSetId::Editor);
    EXPECT_EQ(inForce.menus[0].title, "  Edit");
    EXPECT_EQ(inForce.menus[0].items.size(), 10u);
    EXPECT_EQ(inForce.menus[1].items[6], "Move Left");
    EXPECT_EQ(inForce.menus[3].items.size(), 1u) << "no item left from the game's set";
}

// From x = 66 on each title is 96 pixels wide: 66 to 161 is menu 1, and 162 starts menu 2. Index 0
// lies left of the titles, where the emblem is, and 5 lies right of the last one.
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
    // The four misses lie exactly on the left, right, top and bottom limits, so the limits
    // themselves are outside the strip.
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
        // Colour 4 over the whole screen marks what lies under a box. A pixel that reads 4 again
        // after a pull-down has closed proves that the screen was put back.
        fillBox(0, 0, 639, 479, 4);
    }
};

TEST_F(PullDown, FirstMenuBoxItemsAndChoice) {
    // The script is laid down before the menu opens, because openPullDown returns only once it is
    // closed. The checks in a call run while the box is on the screen, ahead of the click that
    // follows.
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
    // Item k fills the 16 pixel rows from y = 16 * (k + 5), and 16 * k + 90 is ten below its top.
    // For item 12 that is y = 282 in a row from 272 to 287.
    headless::click(100, 16 * 12 + 90);  // item 12
    const MenuChoice c = openPullDown(100, session().menus, MenuLook{});
    EXPECT_EQ(c.menu, 1);
    EXPECT_EQ(c.item, 12);
    EXPECT_EQ(pixel(200, 200), 4) << "the screen under the box is back";
    EXPECT_EQ(pixel(67, 83), 4);
}

TEST_F(PullDown, PressOnAnotherTitleSwitchesMenusAndOwnTitleCloses) {
    // Counts the menus seen open. The choice alone would also be 0 if the first press had closed
    // everything, so both texts must have been found.
    int opened = 0;
    headless::call([&] { opened += textAt(7, 24, 4) == "Undo"; });
    headless::click(300, 70);  // " Option"
    headless::call([&] { opened += textAt(7, 36, 13) == "Preference..."; });
    headless::click(300, 70);  // its own title closes it
    const MenuChoice c = openPullDown(200, session().menus, MenuLook{});
    EXPECT_EQ(c.menu, 0);
    EXPECT_EQ(opened, 2);
}

TEST_F(PullDown, PressBelowTheItemsOrOnASeparator) {
    // The one item ends at y = 111, so a press at 118 is still close to it but on no item, and
    // chooses nothing.
    headless::click(300, 118);  // below " Option"'s only item
    EXPECT_EQ(openPullDown(300, session().menus, MenuLook{}).menu, 0);
    headless::click(400, 16 * 2 + 90);  // separator 2 of "  Help"
    // A separator comes back under its own number, as an item would. It is gameCommandAt that
    // makes None of such a place, so a caller must not take a menu above 0 to mean a command.
    const MenuChoice c = openPullDown(400, session().menus, MenuLook{});
    EXPECT_EQ(c.menu, 4);
    EXPECT_EQ(c.item, 2);
}

TEST_F(PullDown, AKeyClosesTheMenuAndIsDropped) {
    headless::type("n");
    EXPECT_EQ(openPullDown(100, session().menus, MenuLook{}).menu, 0);
    // The key must not stay waiting: read later by the game, "n" would be taken for New.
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
    // Any key closes the menu, so a space ends each round here; what is chosen does not matter,
    // only what the call saw.
    headless::type(" ");
    openPullDown(200, session().menus, look);

    look.markState = 2;
    look.boardKind = BoardKind::custom;
    headless::call([] {
        // "\xfb" is the check mark of the PC character set. It stands two columns left of its
        // item's text, at 46 for text that starts at 48.
        EXPECT_EQ(textAt(7, 46, 1), "\xfb");
        EXPECT_EQ(textColourAt(9, 48), 8);  // High Score on a custom board
    });
    headless::type(" ");
    openPullDown(400, session().menus, look);

    look.hexGrid = 0;
    // Which menu opens at x = 300 depends on the set in force: "Option" in the game, the grid menu
    // here. The set must be changed before the pull-down is opened.
    readMenus(session().menus, MenuSetId::Editor);
    headless::call([] {
        EXPECT_EQ(textAt(8, 34, 1), "\xfb");  // Square
        EXPECT_EQ(textAt(7, 34, 1), " ");
    });
    headless::type(" ");
    openPullDown(300, session().menus, look);
}

TEST_F(PullDown, ByKeysAHighlightStepsOverTheItemsAndToTheMenusBeside) {
    const std::string down{'\0', kDown}, up{'\0', kUp}, left{'\0', kLeft}, right{'\0', kRight};
    const std::string enter(1, kEnter), escape(1, kEscape);
    // Plain "K" steps down, while a zero byte and 'K' is the left arrow. In the letters case k, K,
    // K and i light items 1, 2, 4 and 2. Ten steps down meet only eight commands, so the highlight
    // stays on item 12. Four steps right from menu 1 pass 2, 3 and 4 and come round to 1 with its
    // first item lit, and one down then gives item 2.
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        MenuChoice chosen;
    } cases[] = {
        {"the first step onto the first item", {down, enter}, {1, 1}},
        {"up from none, onto the first too", {up, enter}, {1, 1}},
        {"over the separators", {down, down, down, down, enter}, {1, 5}},
        {"the last item stays", {down, down, down, down, down, down, down, down, down, down, enter}, {1, 12}},
        {"back up", {down, down, down, up, std::string(1, kCtrlC)}, {1, 2}},
        {"the letters K and I, Space", {"k", "K", "K", "i", " "}, {1, 2}},
        {"the menu beside, its first item lit", {right, enter}, {2, 1}},
        {"round the bar to the left", {left, enter}, {4, 1}},
        {"round the bar to the right", {right, right, right, right, down, enter}, {1, 2}},
        {"L and J", {"l", "L", "j", down, " "}, {2, 2}},
        {"Enter with nothing lit, then Escape", {enter, escape}, {0, 0}},
        {"F10 closes it", {down, std::string(kMenuKey)}, {0, 0}},
        {"another key does nothing", {"n", "X", down, enter}, {1, 1}},
    };
    for (const Case& c : cases) {
        for (const std::string& k : c.keys) headless::key(k);
        const MenuChoice got = openPullDownByKeys(1, session().menus, MenuLook{});
        // When the script is used up before the menu closes, the session ends and the choice says
        // nothing about the keys; the test stops rather than compare it.
        ASSERT_FALSE(sessionEnding()) << c.name << ": the keys ran out";
        EXPECT_EQ(got.menu, c.chosen.menu) << c.name;
        EXPECT_EQ(got.item, c.chosen.item) << c.name;
        EXPECT_EQ(pixel(200, 200), 4) << c.name << ": the screen under the box is back";
    }
}

TEST_F(PullDown, ByKeysTheHighlightIsDrawnOverItsRowAndSaid) {
    MenuLook look;
    look.historyCount = 1;  // "Undo" white, "Redo" grey
    const std::string down{'\0', kDown}, right{'\0', kRight};
    // Row k of menu m: lit, its middle white behind black letters.
    const auto lit = [](int m, int k) {
        // For menu 1, row 1 this gives x0 = 68 and top = 96. Two opposite corners, (70, 96) and
        // (206, 111), must be white and the pixel at x = 69 still black, so a highlight that
        // spills to the left is not taken for a right one.
        const int x0 = 96 * m - 28, top = 16 * (k + 5);
        return pixel(x0 + 2, top) == 15 && pixel(x0 + 138, top + 15) == 15 && pixel(x0 + 1, top) == 0;
    };
    headless::call([&] {
        EXPECT_EQ(headless::said(), "Vorendal menu: New; New Board...; Open...; Open Board...; Save; Save As...; "
                                    "Editor; Exit");
        // Opening by keys lights nothing; the first step does. Enter before that step chooses no
        // item.
        EXPECT_FALSE(lit(1, 1));
        EXPECT_EQ(textAt(7, 12, 3), "New");
    });
    headless::key(down);
    headless::call([&] {
        EXPECT_EQ(headless::said(), "New");
        EXPECT_TRUE(lit(1, 1));
        EXPECT_FALSE(lit(1, 2));
    });
    headless::key(down);
    headless::call([&] {
        EXPECT_EQ(headless::said(), "New Board...");
        EXPECT_TRUE(lit(1, 2));
        EXPECT_FALSE(lit(1, 1));
        EXPECT_EQ(textAt(7, 12, 3), "New") << "the row left is drawn as before";
        EXPECT_EQ(textColourAt(7, 12), 15);
    });
    headless::key(right);
    headless::call([&] {
        // A step to the side says two things, the new menu's items and then the item lit, so the
        // last saying alone would not show the first. The size is checked before 2 is taken from
        // it, as an unsigned size would wrap round.
        const std::vector<std::string> all = headless::saidAll();
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all[all.size() - 2], "Move menu: Undo; Redo, grey; Undo All; Redo All, grey");
        EXPECT_EQ(all.back(), "Undo");
        EXPECT_TRUE(lit(2, 1));
        // The second box starts further right, near x = 164, so x = 100 shows the background only
        // if the first box was taken away.
        EXPECT_EQ(pixel(100, 200), 4) << "the first pull-down is gone";
    });
    headless::key(down);
    headless::call([&] {
        EXPECT_EQ(headless::said(), "Redo, grey");
        EXPECT_TRUE(lit(2, 2));
        // A grey item stays grey on the white of the highlight.
        int grey = 0;
        // The area is text row 8, columns 24 to 27, the four letters of "Redo". A lower bound on
        // the grey pixels is enough to tell grey letters from black ones without fixing their
        // exact shapes.
        for (int y = 16 * 7; y < 16 * 8; ++y)
            for (int x = 8 * 23; x < 8 * 27; ++x) grey += pixel(x, y) == 8;
        EXPECT_GT(grey, 20);
    });
    headless::key(std::string(1, kEscape));
    EXPECT_EQ(openPullDownByKeys(1, session().menus, look).menu, 0);
    // The checks above sit inside calls, and one that never ran would fail nothing. A finished
    // script shows that all of them had their turn.
    EXPECT_TRUE(headless::scriptDone());
    EXPECT_FALSE(sessionEnding());
    EXPECT_EQ(pixel(200, 200), 4);
    EXPECT_TRUE(headless::places().empty()) << "the D-pad gives the arrows, not steps of the pointer";
}

TEST_F(PullDown, ByKeysAPressStillChoosesWhereItGoesDown) {
    headless::key(std::string{'\0', kDown});
    // The press hands the menu over to the pointer's way of working: "n", which does nothing while
    // a menu is worked by keys, now closes it.
    headless::click(300, 70);  // " Option": opened as a press opens it
    headless::key("n");        // which any key closes
    EXPECT_EQ(openPullDownByKeys(1, session().menus, MenuLook{}).menu, 0);
    ASSERT_FALSE(sessionEnding());
    headless::key(std::string{'\0', kDown});
    // The highlight is on item 1 by then, but the press goes by its own place: y = 154 lies in
    // item 4's row, 144 to 159.
    headless::click(100, 16 * 4 + 90);  // "Open..."
    const MenuChoice c = openPullDownByKeys(1, session().menus, MenuLook{});
    EXPECT_EQ(c.menu, 1);
    EXPECT_EQ(c.item, 4);
}

TEST_F(PullDown, EmblemOpensTheAboutBox) {
    // Static so that the lambda can count without capturing anything. It is set to 0 again below
    // because a static is initialised only once, and a repeated run in the same process would go
    // on from the old count.
    static int about = 0;
    about = 0;
    // x = 50 is left of the first title, at menu index 0, and y = 70 is inside the strip: the
    // emblem. The press also closes the open menu, so no item is chosen.
    headless::click(50, 70);
    EXPECT_EQ(openPullDown(100, session().menus, MenuLook{}, [] { ++about; }).menu, 0);
    EXPECT_EQ(about, 1);
}

}  // namespace
}  // namespace vorendal
