// What the screens say for a screen reader (the page's live region): the
// title, the main menu, and the dialogs as they open, with what is chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

class Announcements : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
        // The help file the build made, beside the tile pictures.
        std::filesystem::copy_file(std::filesystem::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP",
                                   dir / "VORENDAL.HLP");
    }
};

TEST_F(Announcements, TheTitleTheMenuAndEachDialogAsItOpens) {
    headless::call([] { EXPECT_EQ(headless::said(), "Welcome to VORENDAL. Click to continue."); });
    testing::continuePastTitle();
    headless::settle();
    headless::call([] { EXPECT_EQ(headless::said().rfind("Tile 104, Move 0, Possible ", 0), 0u) << headless::said(); });
    // Each dialog, at once when it opens.
    headless::key("P");
    headless::call([] {
        EXPECT_EQ(headless::said(),
                  "Preference: Tile Rainbow, Level Normal, Enable Undo/Redo on, Ask 'Save change?' off, "
                  "Solvable deals off");
    });
    headless::key(std::string(1, kEscape));
    headless::key("?");
    headless::call([] { EXPECT_EQ(headless::said(), "Vorendal Help: the index of topics"); });
    headless::key(" ");  // the first topic
    headless::call([] { EXPECT_EQ(headless::said(), "Help: INTRODUCTION"); });
    headless::key(std::string(1, kEscape));
    headless::click(52, 72);  // the emblem: the about box
    headless::call([] { EXPECT_EQ(headless::said().rfind("Vorendal DOS v1.0. A colour-tile puzzle", 0), 0u) << headless::said(); });
    headless::key(" ");
    // Back on the main menu the game's counts are no longer said.
    headless::key("B");
    headless::call([] { EXPECT_EQ(headless::said().rfind("Main menu", 0), 0u) << headless::said(); });
    testing::runScript();
}

TEST_F(Announcements, ATextEntryGivesItsPromptAndTheTextTypedSoFar) {
    testing::continuePastTitle();
    headless::key("V");  // "Save As..."
    headless::call([] { EXPECT_EQ(headless::typed(), "Save game as:|"); });
    headless::type("AB");
    headless::call([] { EXPECT_EQ(headless::typed(), "Save game as:|AB"); });
    headless::key(std::string(1, kBackspace));
    headless::call([] { EXPECT_EQ(headless::typed(), "Save game as:|A"); });
    headless::key(std::string(1, kEscape));
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
