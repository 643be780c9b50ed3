// The main menu: what it draws and what each press and key chooses, run
// from inside the game as "New Board..." would show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "app/dispatcher.h"
#include "app/main_menu.h"
#include "app/session.h"
#include "model/board.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;

struct Outcome {
    int choice = 0;
    bool returned = false;  // while the session still ran
    bool pointerHidden = false;
    Board boardBefore, boardAfter;
};

class MainMenu : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
    }
    // Starts the program, plays `before` to the game, shows the menu
    // from a script step and plays `input` to it.
    static Outcome run(const std::function<void()>& input,
                       const std::function<void()>& before = [] {}) {
        Outcome out;
        testing::runStepInGame(before, [&out] {
            out.boardBefore = session().game.board;
            out.choice = runMainMenu();
            out.returned = !sessionEnding();
            out.pointerHidden = !headless::pointerIsVisible();
            out.boardAfter = session().game.board;
        }, input);
        return out;
    }
};

TEST_F(MainMenu, APressChoosesWhereItWentDown) {
    struct Case {
        const char* name;
        std::function<void()> input;
        int choice;
    } cases[] = {
        {"board 1", [] { headless::click(50, 30); }, 7},
        {"board 30", [] { headless::click(560, 380); }, 36},
        {"board 7", [] { headless::click(160, 110); }, 13},
        {"board 5, last of the first column", [] { headless::click(15, 419); }, 11},
        {"Exit", [] { headless::click(40, 440); }, kMenuExit},
        {"Help", [] { headless::click(140, 440); }, kMenuHelp},
        {"Preference", [] { headless::click(240, 470); }, kMenuPreference},
        {"Edit Board", [] { headless::click(340, 440); }, kMenuEditBoard},
        {"Open Board", [] { headless::click(440, 440); }, kMenuOpenBoard},
        {"Open Game", [] { headless::click(600, 440); }, kMenuOpenGame},
        {"the press counts, not the release", [] { headless::drag(160, 110, 600, 440); }, 13},
        {"left of the grid is ignored",
         [] { headless::click(10, 440); headless::click(10, 30); headless::key("p"); },
         kMenuPreference},
        {"above the grid is ignored", [] { headless::click(300, 10); headless::key("p"); },
         kMenuPreference},
        {"right of the grid is ignored", [] { headless::click(630, 200); headless::key("p"); },
         kMenuPreference},
        {"a held press moved into the grid chooses there",
         [] {
             headless::press(5, 200);
             headless::move(160, 110);
             headless::release(160, 110);
         },
         13},
        {"any button", [] { headless::click(50, 30, 2); }, 7},
        {"a key read with the press is dropped",
         [] {
             headless::key("x");
             headless::click(50, 30);
         },
         kMenuExit},
    };
    for (const auto& c : cases) {
        const Outcome out = run(c.input);
        EXPECT_TRUE(out.returned) << c.name;
        EXPECT_EQ(out.choice, c.choice) << c.name;
        EXPECT_TRUE(out.pointerHidden) << c.name;
        EXPECT_TRUE(out.boardAfter == out.boardBefore) << c.name;  // previews leave the game's board
    }
}

TEST_F(MainMenu, Keys) {
    struct Case {
        std::string key;
        int choice;
    } cases[] = {
        {"o", 1}, {"d", 2}, {"e", 3}, {"p", 4}, {"?", 5}, {"/", 5}, {"x", 6}, {"\x1b", 6},
        {"O", 1}, {"D", 2}, {"E", 3}, {"P", 4}, {"X", 6},
    };
    for (const auto& c : cases) {
        const Outcome out = run([&] { headless::key(c.key); });
        EXPECT_TRUE(out.returned) << c.key;
        EXPECT_EQ(out.choice, c.choice) << c.key;
    }
    // Enter, other letters and the arrows choose nothing: Enter, the first
    // key, only shows the frame of the keys, which the arrows then move.
    const Outcome out = run([] {
        headless::key("\r");
        headless::type("aq1");
        headless::arrow(kDown);
        headless::key(std::string{'\0', 'P'});
        headless::key("e");
    });
    EXPECT_TRUE(out.returned);
    EXPECT_EQ(out.choice, kMenuEditBoard);
}

TEST_F(MainMenu, AButtonHeldWhenItOpensIsIgnoredUntilReleased) {
    // The button went down on the game screen before the menu was drawn;
    // it is moved onto board 1 and released there, which chooses nothing.
    const Outcome out = run(
        [] {
            headless::move(50, 30);
            headless::release(50, 30);
            headless::click(160, 110);
        },
        [] { headless::press(600, 300); });
    EXPECT_TRUE(out.returned);
    EXPECT_EQ(out.choice, 13);

    // Held over a preview from the start: nothing until a new press.
    const Outcome held = run(
        [] {
            headless::release(560, 380);
            headless::key("d");
        },
        [] { headless::press(560, 380); });
    EXPECT_TRUE(held.returned);
    EXPECT_EQ(held.choice, kMenuOpenBoard);
}

TEST_F(MainMenu, AskingAgainDrawsNothing) {
    headless::reset();
    resetSession();
    testing::continuePastTitle();
    headless::settle();
    bool same = false;
    int choice = 0;
    headless::call([&] {
        // The game screen stays as it is: the menu is taken to be there.
        const auto before = std::vector<uint8_t>(&platform::frame().pixels[0][0],
                                                 &platform::frame().pixels[0][0] + 640 * 480);
        choice = waitForMainMenuChoice();
        same = std::equal(before.begin(), before.end(), &platform::frame().pixels[0][0]);
    });
    headless::key("o");
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(headless::scriptDone());
    EXPECT_EQ(choice, kMenuOpenGame);
    EXPECT_TRUE(same);
}

// The white pixels of the line y between x1 and x2.
std::set<int> whiteOnLine(int y, int x1, int x2) {
    std::set<int> out;
    for (int x = x1; x <= x2; ++x)
        if (pixel(x, y) == 15) out.insert(x);
    return out;
}

TEST_F(MainMenu, TheScreenAsDrawn) {
    bool looked = false;
    const Outcome out = run([&looked] {
        headless::call([&looked] {
            looked = true;
            // The box around the screen and the raised frame inside it.
            EXPECT_EQ(pixel(0, 0), 15);
            EXPECT_EQ(pixel(320, 0), 15);
            EXPECT_EQ(pixel(0, 240), 15);
            EXPECT_EQ(pixel(320, 479), 8);
            EXPECT_EQ(pixel(639, 240), 8);
            EXPECT_EQ(pixel(320, 1), 15);
            EXPECT_EQ(pixel(320, 478), 8);
            // The captions, each inside its frame (the frames' sides cross
            // the caption row between them).
            EXPECT_EQ(textAt(28, 7, 4), "Exit");
            EXPECT_EQ(textAt(28, 20, 4), "Help");
            EXPECT_EQ(textAt(28, 29, 10), "Preference");
            EXPECT_EQ(textAt(28, 42, 10), "Edit Board");
            EXPECT_EQ(textAt(28, 54, 10), "Open Board");
            EXPECT_EQ(textAt(28, 67, 9), "Open Game");
            for (int k = 1; k <= 6; ++k) {
                const int left = 100 * k - 80, right = 100 * k + 10;
                EXPECT_EQ(pixel(left + 5, 424), 15) << k;
                EXPECT_EQ(pixel(left, 430), 15) << k;
                EXPECT_EQ(pixel(left + 5, 454), 8) << k;
                EXPECT_EQ(pixel(right, 430), 8) << k;
                EXPECT_EQ(pixel(left + 5, 423), 15) << k;  // the outer ring
            }

            // Board 1, hexagonal, in the top-left cell: the dot of column
            // c, row r has its centre at (3 (2c - r) + 25, 5r + 22), so
            // each row lies 3 pixels left of the row above. Row 1 holds
            // columns 1 to 12, row 2 columns 2 to 12.
            EXPECT_EQ(whiteOnLine(27, 15, 114).size(), 24u);
            EXPECT_EQ(*whiteOnLine(27, 15, 114).begin(), 26);   // column 1: centre 28
            EXPECT_EQ(*whiteOnLine(32, 15, 114).begin(), 29);   // column 2: centre 31
            EXPECT_EQ(pixel(34 - 2, 27), 15);                   // column 2 in row 1: 34
            EXPECT_EQ(pixel(34 + 2, 27), 15);
            EXPECT_EQ(pixel(34, 27), 0);

            // Board 18, square, in grid column 3, row 2: rows 1 and 8 are
            // empty and draw nothing; rows 2 to 7 hold twelve dots each.
            const int x0 = 325, y0 = 180;
            for (int y = y0 + 6 - 2; y <= y0 + 6 + 2; ++y)
                EXPECT_TRUE(whiteOnLine(y, 315, 414).empty()) << y;
            for (int y = y0 + 48 - 2; y <= y0 + 48 + 2; ++y)
                EXPECT_TRUE(whiteOnLine(y, 315, 414).empty()) << y;
            for (int r = 2; r <= 7; ++r) {
                std::set<int> expected;
                for (int c = 1; c <= 12; ++c) {
                    expected.insert(6 * c + x0 - 2);
                    expected.insert(6 * c + x0 + 2);
                }
                EXPECT_EQ(whiteOnLine(6 * r + y0, 315, 414), expected) << r;
            }
        });
        headless::key("x");
    });
    EXPECT_TRUE(looked);
    EXPECT_EQ(out.choice, kMenuExit);
}

TEST_F(MainMenu, EveryPreviewHasADotForEachTilePosition) {
    bool looked = false;
    run([&looked] {
        headless::call([&looked] {
            looked = true;
            for (int n = 1; n <= 30; ++n) {
                Board b;
                loadLevel(b, n);
                const int hex = b.at(kHeaderCol, 1);
                const int j = (n - 1) / 5, i = (n - 1) % 5;
                const int x0 = 100 * j + 25, y0 = 80 * i + 20;
                int tiles = 0;
                for (int r = 1; r <= rowCount(hex); ++r) {
                    std::set<int> expected;
                    for (int c = 0; c < kHeaderCol; ++c) {
                        if (b.at(c, r) <= kNoCell) continue;
                        ++tiles;
                        const int cx = hex ? 3 * (2 * c - r) + x0 : 6 * c + x0;
                        expected.insert(cx - 2);
                        expected.insert(cx + 2);
                    }
                    const int y = hex ? 5 * r + y0 + 2 : 6 * r + y0;
                    EXPECT_EQ(whiteOnLine(y, 100 * j + 15, 100 * j + 114), expected)
                        << "board " << n << " row " << r;
                }
                EXPECT_GT(tiles, 20) << n;
            }
        });
        headless::key("x");
    });
    EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace vorendal
