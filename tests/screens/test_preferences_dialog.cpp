// The preferences dialog driven as a player would: clicks on its markers
// and buttons, keys, and what ends up in the live record and the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "display/canvas.h"
#include "files/preferences.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/preferences_dialog.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;
using testing::textColourAt;

// Where each widget's caption starts.
struct Place {
    // Rows and columns count from 1, with character cells 8 pixels wide and 16 high. Row 16
    // therefore covers pixel rows 240 to 255, and column 20 begins at pixel 152.
    int row;
    int col;
};
// Turns a widget id into its caption's position, from which the helpers below compute every click
// and pixel probe. Scheme ids follow one another down column 20 and level ids down column 35, so
// the row is the id plus a constant: id 7 gives row 16, "Rainbow", and id 13 gives row 18,
// "Harder". If the dialog's layout or the order of its ids changes, this must change with it.
Place placeOf(int id) {
    if (id >= kPrefFirstScheme && id < kPrefFirstLevel) return {id + 9, 20};
    if (id >= kPrefFirstLevel && id < kPrefUndo) return {id + 5, 35};
    if (id == kPrefUndo) return {14, 48};
    if (id == kPrefAskSave) return {16, 48};
    if (id == kPrefSolvable) return {18, 48};
    // Only the push buttons reach this table, and their ids index it: 1 is OK, 2 Cancel, 3 Save
    // and 4 Default. Entry 0 is filler, because the ids start at 1.
    const int cols[] = {0, 58, 44, 30, 16};
    return {21, cols[id]};
}

// Each test first queues its whole script of clicks, keys and calls, and then runs the dialog,
// which works through the script until a step closes it. Checks on the open dialog must therefore
// sit inside queued calls, while checks after the run see only the returned flag, the live record
// and the files. The scriptDone check shows that the dialog did not close before the last step.
class PreferencesDialog : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        testing::enterTestGraphics();
    }
    // A click in the middle of a radio's or check box's marker, or of a
    // push button's caption.
    static void clickWidget(int id) {
        const Place p = placeOf(id);
        // A push button is hit on its caption, right of where the text starts; the other widgets
        // are hit on the marker, whose centre lies 26 pixels left of the caption's column edge as
        // computed here. For OK this gives (492, 328), for "Rainbow" (134, 247).
        if (id <= kPrefDefault) headless::click(8 * p.col + 28, 16 * p.row - 8);
        else headless::click(8 * p.col - 26, 16 * p.row - 9);
    }
    // Whether the marker shows its dot or cross.
    static bool marked(int id) {
        const Place p = placeOf(id);
        // A check box is probed four pixels left of and above the marker's centre, on a diagonal
        // of its cross, while a radio is probed at the centre, where its dot is. Both shapes are
        // drawn in colour 15.
        if (id >= kPrefUndo) return pixel(8 * p.col - 30, 16 * p.row - 13) == 15;
        return pixel(8 * p.col - 26, 16 * p.row - 9) == 15;
    }
    // A locked widget is recognised by its caption alone: the first character is drawn in colour
    // 8.
    static bool grey(int id) { return textColourAt(placeOf(id).row, placeOf(id).col) == 8; }
    // Every marked widget from 5 to 15 and every grey one, as two lists.
    static std::string marks() {
        // The result has a fixed form that the tests compare as a whole. "7 10 15 grey:" means
        // "Rainbow", level 2 and the ask box marked, with nothing grey. The loops stop at the ask
        // box, so "Solvable deals" never appears here and is tested by itself.
        std::string out;
        for (int id = kPrefFirstScheme; id <= kPrefAskSave; ++id)
            if (marked(id)) out += std::to_string(id) + " ";
        out += "grey:";
        for (int id = kPrefFirstScheme; id <= kPrefAskSave; ++id)
            if (grey(id)) out += " " + std::to_string(id);
        return out;
    }
    // A script step that records the marks at that moment.
    static void recordMarks(std::vector<std::string>& into) {
        // The marks are read when the script reaches this step, not when it is queued. The vector
        // is held by reference, so it must outlive the dialog's run.
        headless::call([&into] { into.push_back(marks()); });
    }
    static std::vector<uint8_t> dialogPixels() {
        std::vector<uint8_t> out;
        // Both ends are included, so the picture is 441 by 213 pixels, row by row, from one corner
        // of the raised frame to the other. Two pictures compare equal only if no pixel of the
        // dialog differs.
        for (int y = 134; y <= 346; ++y)
            for (int x = 100; x <= 540; ++x) out.push_back(static_cast<uint8_t>(pixel(x, y)));
        return out;
    }
    static std::string fileText(const char* name) {
        // Binary mode keeps the "\r\n" that the tests compare. A file that can't be opened gives
        // an empty string rather than an error.
        std::ifstream in(name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PreferencesDialog, DrawsItsWidgetsAndTheMarksOfTheLiveRecord) {
    // The fields are, in order, the colour count, the ask switch, the undo switch and the level.
    // Colour counts 1, 3, 6 and 7 belong to widgets 5 to 8, and level n to widget n + 8, so this
    // record should show marks 7, 10 and 15.
    Preferences live{6, 1, 0, 2};
    std::vector<std::string> seen;
    headless::call([&] {
        EXPECT_EQ(textAt(10, 35, 10), "Preference");
        EXPECT_EQ(textAt(13, 17, 20), "Tile           Level");
        EXPECT_EQ(textAt(21, 58, 8), "   OK   ");
        EXPECT_EQ(textAt(21, 44, 8), " Cancel ");
        EXPECT_EQ(textAt(21, 30, 8), "  Save  ");
        EXPECT_EQ(textAt(21, 16, 8), "Default ");
        EXPECT_EQ(textAt(16, 20, 7), "Rainbow");
        EXPECT_EQ(textAt(17, 20, 9), "Gray, too");
        EXPECT_EQ(textAt(18, 35, 6), "Harder");
        EXPECT_EQ(textAt(16, 48, 18), "Ask 'Save change?'");
        EXPECT_EQ(pixel(100, 134), 15);  // the raised frame
        EXPECT_EQ(pixel(540, 346), 8);
        EXPECT_TRUE(headless::pointerIsVisible());
    });
    recordMarks(seen);
    headless::key("\r");
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "7 10 15 grey:");
    EXPECT_EQ(live, (Preferences{6, 1, 0, 2}));
    EXPECT_FALSE(headless::pointerIsVisible());
}

TEST_F(PreferencesDialog, FewColoursLockTheLevelToEasier) {
    // Opened on "2 Primary" with a level left over: OK stores level 1.
    Preferences live{3, 0, 1, 4};
    std::vector<std::string> seen;
    recordMarks(seen);
    // Ctrl+C confirms just as Enter and OK do, so the record is stored on the way out.
    headless::key("\x03");
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "6 9 14 grey: 10 11 12 13");
    EXPECT_EQ(live, (Preferences{3, 0, 1, 1}));
}

TEST_F(PreferencesDialog, TheLevelIsRememberedAcrossALockedScheme) {
    // Level 4 is widget 12. A locked scheme only shows "Easier"; the chosen level has to survive
    // in the dialog so that widget 12 is marked again once "Rainbow" lifts the lock.
    Preferences live{6, 0, 1, 4};  // "Rainbow", "Hard"
    std::vector<std::string> seen;
    clickWidget(5);   // "Single": Easier marked, the others grey
    recordMarks(seen);
    clickWidget(11);  // the grey "Normal": nothing
    recordMarks(seen);
    clickWidget(6);   // "2 Primary": still locked
    recordMarks(seen);
    clickWidget(7);   // "Rainbow": "Hard" again
    recordMarks(seen);
    clickWidget(8);   // "Gray, too": no lock, no change of level
    recordMarks(seen);
    clickWidget(1);
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    const std::vector<std::string> expected = {
        "5 9 14 grey: 10 11 12 13", "5 9 14 grey: 10 11 12 13", "6 9 14 grey: 10 11 12 13",
        "7 12 14 grey:", "8 12 14 grey:"};
    EXPECT_EQ(seen, expected);
    // The colour count comes from the last scheme clicked, and the level is the one the dialog
    // opened with, although two locked schemes were chosen in between.
    EXPECT_EQ(live, (Preferences{7, 0, 1, 4}));
}

TEST_F(PreferencesDialog, AMarkedSchemeOrLevelClickedAgainChangesNothing) {
    Preferences live{7, 1, 1, 5};
    std::vector<uint8_t> before, afterScheme, afterLevel;
    headless::call([&] { before = dialogPixels(); });
    clickWidget(8);
    headless::call([&] { afterScheme = dialogPixels(); });
    clickWidget(13);
    headless::call([&] { afterLevel = dialogPixels(); });
    headless::key("\x1b");
    EXPECT_FALSE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    // Without this, the comparisons below would also pass if no picture had been taken, since
    // empty vectors are equal.
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == afterScheme);
    EXPECT_TRUE(before == afterLevel);
}

TEST_F(PreferencesDialog, LevelsAndSwitchesFollowTheirClicks) {
    Preferences live{6, 0, 1, 3};
    std::vector<std::string> seen;
    clickWidget(13);  // "Harder"
    clickWidget(14);  // undo off
    clickWidget(15);  // ask on
    recordMarks(seen);
    clickWidget(15);  // ask off again
    recordMarks(seen);
    headless::key("\r");
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    const std::vector<std::string> expected = {"7 13 15 grey:", "7 13 grey:"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(live, (Preferences{6, 0, 0, 5}));
}

TEST_F(PreferencesDialog, DefaultResetsTheCopyOnly) {
    // Both starts differ from the defaults in all four numbers. The second also opens on "Single",
    // with the levels locked, so Default has to lift the lock as well as move the marks.
    for (const Preferences start : {Preferences{7, 1, 0, 5}, Preferences{1, 1, 0, 1}}) {
        // Both dialogs run within one test, so the second pass needs its own fresh script and
        // screen, as SetUp gives the first.
        headless::reset();
        testing::enterTestGraphics();
        Preferences live = start;
        std::vector<std::string> seen;
        clickWidget(kPrefDefault);
        recordMarks(seen);
        clickWidget(kPrefCancel);
        EXPECT_FALSE(runPreferencesDialog(session().buttons, live));
        EXPECT_TRUE(headless::scriptDone());
        ASSERT_EQ(seen.size(), 1u);
        // "Rainbow", "Normal", "Enable Undo/Redo"; nothing grey.
        EXPECT_EQ(seen[0], "7 11 14 grey:") << start.colourCount;
        EXPECT_EQ(live, start);
        EXPECT_FALSE(std::filesystem::exists(kPreferencesFile));
    }
}

TEST_F(PreferencesDialog, SaveThenCancelWritesTheDialogsValuesOnly) {
    Preferences live = defaultPreferences;
    clickWidget(8);   // "Gray, too"
    clickWidget(12);  // "Hard"
    clickWidget(15);  // ask on
    clickWidget(kPrefSave);
    std::string saved;
    // Read between the Save and Cancel clicks, this proves that Save itself writes the file. The
    // later read shows that Cancel leaves it as it was.
    headless::call([&] { saved = fileText(kPreferencesFile); });
    clickWidget(kPrefCancel);
    EXPECT_FALSE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    const std::string gap(11, ' ');
    // The line holds the record's fields in order, each number with a space on either side and
    // eleven more between them: 7 colours, ask on, undo on, level 4. Undo was not clicked and
    // keeps its default.
    const std::string line = " 7 " + gap + " 1 " + gap + " 1 " + gap + " 4 \r\n";
    EXPECT_EQ(saved, line) << "written while the dialog is still open";
    EXPECT_EQ(fileText(kPreferencesFile), line);
    EXPECT_EQ(live, defaultPreferences);
    EXPECT_EQ(loadPreferences(), (Preferences{7, 1, 1, 4})) << "what the next start loads";
}

TEST_F(PreferencesDialog, AFailedSaveSaysSoAndTheDialogGoesOn) {
    // A directory where the file should be: the rename over it fails.
    std::filesystem::create_directory(kPreferencesFile);
    Preferences live = defaultPreferences;
    std::string message;
    std::vector<std::string> seen;
    clickWidget(5);
    clickWidget(kPrefSave);
    headless::call([&] { message = textAt(14, 29, 22); });
    // The message box takes this key before the dialog sees any more input. Without it the next
    // steps would meet the box instead of the widgets.
    headless::key(" ");  // dismisses the message box
    recordMarks(seen);
    clickWidget(1);
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    EXPECT_EQ(message, "Can't save preference.");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "5 9 14 grey: 10 11 12 13") << "the working copy survives";
    EXPECT_EQ(live, (Preferences{1, 0, 1, 1}));
    EXPECT_TRUE(std::filesystem::is_directory(kPreferencesFile));
    // The new contents go to a temporary file first, and a failed rename must not leave that file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(std::string(kPreferencesFile) + ".tmp"));
}

TEST_F(PreferencesDialog, AReadOnlyFileIsKeptAndTheDialogGoesOn) {
    namespace fs = std::filesystem;
    const std::string old = preferencesLine({7, 1, 0, 5});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before its permissions are changed.
    std::ofstream(kPreferencesFile, std::ios::binary) << old;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // On POSIX systems a rename can replace a read-only file, because it needs write access to the
    // directory only. The refusal expected below therefore can't be left to the rename there.
    fs::permissions(kPreferencesFile, readOnly);
    Preferences live = defaultPreferences;
    std::string message;
    clickWidget(5);
    clickWidget(kPrefSave);
    headless::call([&] { message = textAt(14, 29, 22); });
    headless::key(" ");
    clickWidget(1);
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    EXPECT_EQ(message, "Can't save preference.");
    EXPECT_EQ(live, (Preferences{1, 0, 1, 1})) << "OK still takes the dialog's values";
    EXPECT_EQ(fileText(kPreferencesFile), old);
    EXPECT_EQ(fs::status(kPreferencesFile).permissions(), readOnly);
    EXPECT_FALSE(fs::exists(std::string(kPreferencesFile) + ".tmp"));
}

TEST_F(PreferencesDialog, OnlyTheMarkersAreHit) {
    Preferences live{6, 0, 1, 3};
    std::vector<uint8_t> before, after;
    headless::call([&] { before = dialogPixels(); });
    // With this record "Single" and "Hard" are unmarked and undo is a switch, so a hit on any of
    // the three would change the picture.
    const Place single = placeOf(5), undo = placeOf(kPrefUndo), hard = placeOf(12);
    headless::click(8 * single.col + 8, 16 * single.row - 8);  // on "Single"'s text
    headless::click(8 * undo.col + 20, 16 * undo.row - 8);     // on "Enable Undo/Redo"
    headless::click(8 * hard.col - 34, 16 * hard.row - 9);     // the marker's left edge line
    headless::click(300, 300);                                 // between the widgets
    // Pressed on "Harder"'s marker, released off it: the release counts.
    headless::drag(8 * 35 - 26, 16 * 18 - 9, 8 * 35 + 40, 16 * 18 - 9);
    headless::call([&] { after = dialogPixels(); });
    headless::key("\r");
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    EXPECT_TRUE(before == after);
    EXPECT_EQ(live, (Preferences{6, 0, 1, 3}));
}

TEST_F(PreferencesDialog, KeysConfirmCancelOrDoNothing) {
    struct Case {
        const char* name;
        // Held as a function so that the loop can queue the keys after its own reset and after the
        // click on "Harder".
        std::function<void()> keys;
        bool ok;
    } cases[] = {
        {"escape", [] { headless::key("\x1b"); }, false},
        {"enter", [] { headless::key("\r"); }, true},
        {"ctrl+c", [] { headless::key("\x03"); }, true},
        {"letters and arrows, then escape",
         [] {
             headless::type("oO c");
             headless::arrow('K');
             // The string is built by count because a plain literal would end at its zero byte. If
             // the dialog took the second byte for Escape it would close here, and the real Escape
             // that follows would be left in the script.
             headless::key(std::string(1, '\0') + "\x1b");  // an extended key ending in 27
             headless::key("\x1b");
         },
         false},
    };
    for (const Case& c : cases) {
        headless::reset();
        testing::enterTestGraphics();
        Preferences live{6, 0, 1, 3};
        // Gives the working copy level 5 while the live record still has 3, so the level
        // afterwards tells whether the keys confirmed or cancelled.
        clickWidget(13);
        c.keys();
        EXPECT_EQ(runPreferencesDialog(session().buttons, live), c.ok) << c.name;
        EXPECT_TRUE(headless::scriptDone()) << c.name;
        EXPECT_EQ(live.level, c.ok ? 5 : 3) << c.name;
    }
}

// "Solvable deals": marked by default and after "Default "; its own
// file keeps it, VORENDAL.PRF keeps its four numbers and its bytes; OK
// applies it.
TEST_F(PreferencesDialog, SolvableDealsHasItsOwnFile) {
    Preferences live = defaultPreferences;
    std::vector<bool> seen;
    std::string prf, opt;
    headless::call([&] { seen.push_back(marked(kPrefSolvable)); });
    clickWidget(kPrefSolvable);
    headless::call([&] { seen.push_back(marked(kPrefSolvable)); });
    clickWidget(kPrefSave);
    headless::call([&] {
        prf = fileText(kPreferencesFile);
        opt = fileText(kOptionsFile);
    });
    clickWidget(kPrefDefault);
    headless::call([&] { seen.push_back(marked(kPrefSolvable)); });
    // Default has just marked the box again. Clearing it once more gives OK a value that differs
    // from the default, so the check on the live record can fail if OK drops it.
    clickWidget(kPrefSolvable);
    clickWidget(kPrefOk);
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    const std::string gap(11, ' ');
    EXPECT_EQ(prf, " 6 " + gap + " 0 " + gap + " 1 " + gap + " 3 \r\n");
    EXPECT_EQ(opt, "SolvableDeals=0\r\n");
    EXPECT_FALSE(live.solvableDeals);
    EXPECT_EQ(loadPreferences(), (Preferences{6, 0, 1, 3, false})) << "what the next start loads";
    // A damaged or missing file of its own means solvable deals.
    for (const char* text : {"", "SolvableDeals=", "\x01\x02", "SolvableDeals=1\r\n"}) {
        // Only the last of these texts is a complete setting; the others have no readable value,
        // and loading them must still turn solvable deals on.
        testing::writeBytes(kOptionsFile, text);
        EXPECT_TRUE(loadPreferences().solvableDeals) << text;
    }
    std::filesystem::remove(kOptionsFile);
    EXPECT_TRUE(loadPreferences().solvableDeals);
}

TEST_F(PreferencesDialog, TheKeysFrameStepsOverEveryWidgetAndSpaceMarks) {
    Preferences live{6, 0, 1, 3};
    // Each key and what the frame then stands on, as said.
    struct Step {
        const char* keys;
        const char* says;
    } steps[] = {
        {"J", "OK button"},  // the first key only shows it, on OK
        {"J", "Cancel button"},
        {"J", "Save button"},
        {"J", "Default button"},
        {"J", "Default button"},  // the edge
        {"I", "Gray, too, not chosen"},
        {"I", "Rainbow, chosen"},
        {"II", "Single, not chosen"},
        {"I", "Single, not chosen"},
        {"L", "Easier, not chosen"},
        {"KK", "Normal, chosen"},
        {"KK", "Harder, not chosen"},
        {"L", "Solvable deals, checked"},
        {"I", "Ask 'Save change?', not checked"},
        {"I", "Enable Undo/Redo, checked"},
        {" ", "Enable Undo/Redo, not checked"},
        {"K ", "Ask 'Save change?', checked"},
        {"K ", "Solvable deals, not checked"},
        {"J", "Harder, not chosen"},
        {" ", "Harder, chosen"},
        {"JIII", "Single, not chosen"},
        {" ", "Single, chosen"},
        {"L", "Easier, chosen"},
        {"K", "Save button"},  // over the grey levels
        {"LI", "Solvable deals, not checked"},
        {"K", "Cancel button"},
        {"L", "OK button"},
    };
    for (const Step& step : steps) testing::expectSays(step.keys, step.says);
    headless::key("\r");
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
    // The steps turned undo off, ask on and solvable deals off. "Harder" was chosen too, but
    // "Single" came after it and locks the level, so 1 is stored instead of 5.
    EXPECT_EQ(live, (Preferences{1, 1, 0, 1, false}));
}

TEST_F(PreferencesDialog, TheKeysFrameIsDrawnRoundAWidgetAndTakenAwayWhole) {
    Preferences live{6, 1, 0, 3};
    // Static so that the lambdas, which capture nothing, can use it.
    static std::vector<uint8_t> before;
    headless::call([] { before = dialogPixels(); });
    // On OK: two white rings clear of its raised frame (446..528, 314..339).
    headless::key("L");
    headless::call([] {
        // The rings lie four and three pixels outside the button's raised frame, which starts at
        // 446: 442 and 443 are white, and 444 is still background.
        EXPECT_EQ(pixel(442, 326), 15);
        EXPECT_EQ(pixel(443, 326), 15);
        EXPECT_EQ(pixel(444, 326), 0);
        EXPECT_EQ(pixel(532, 326), 15);
        EXPECT_EQ(pixel(487, 310), 15);
        EXPECT_EQ(pixel(487, 343), 15);
        EXPECT_EQ(textAt(21, 58, 8), "   OK   ");
    });
    // On "Rainbow" (row 16, column 20): one ring round its marker and its
    // caption, on the top and bottom pixel rows of its own text row.
    headless::type("JJJII");
    headless::call([] {
        EXPECT_EQ(pixel(442, 326), 0) << "gone from OK";
        EXPECT_EQ(pixel(123, 247), 15);
        EXPECT_EQ(pixel(217, 247), 15);
        EXPECT_EQ(pixel(170, 240), 15);
        EXPECT_EQ(pixel(170, 255), 15);
        // The captions above and below it untouched.
        EXPECT_EQ(textAt(15, 20, 9), "2 Primary");
        EXPECT_EQ(textAt(17, 20, 9), "Gray, too");
        EXPECT_TRUE(marked(kPrefFirstScheme + 2));
    });
    // Back on Default: the dialog as it was but for Default's frame.
    headless::type("KK");
    headless::call([] {
        EXPECT_EQ(headless::said(), "Default button");
        const std::vector<uint8_t> now = dialogPixels();
        int changed = 0;
        // Each differing pixel counts one, so a leftover from an earlier frame or a damaged
        // caption would push the total past the two rings.
        for (size_t k = 0; k < now.size(); ++k) changed += now[k] != before[k];
        // The rings of Default's frame (110..192, 314..339), and no more.
        const int rings = (2 * 91 + 2 * 34 - 4) + (2 * 89 + 2 * 32 - 4);
        EXPECT_EQ(changed, rings);
        EXPECT_EQ(pixel(106, 326), 15);
    });
    headless::key("\x1b");
    EXPECT_FALSE(runPreferencesDialog(session().buttons, live));
    EXPECT_TRUE(headless::scriptDone());
}

TEST_F(PreferencesDialog, AClickWhileFramedLeavesTheFrameWhereItStood) {
    Preferences live{6, 1, 0, 3};
    headless::type("LJJJI");  // shown on OK, then onto "Gray, too"
    clickWidget(kPrefFirstScheme);  // "Single" by the pointer
    headless::call([] {
        EXPECT_TRUE(marked(kPrefFirstScheme));
        EXPECT_EQ(pixel(123, 263), 15) << "the frame round \"Gray, too\" still";
        EXPECT_EQ(textAt(16, 20, 7), "Rainbow");
    });
    headless::key(" ");  // the frame's "Gray, too"
    headless::call([] {
        EXPECT_EQ(headless::said(), "Gray, too, chosen");
        EXPECT_TRUE(marked(kPrefFirstScheme + 3));
    });
    headless::key("\r");
    EXPECT_TRUE(runPreferencesDialog(session().buttons, live));
    // Seven colours is "Gray, too": the later Space on the framed widget overrides the pointer's
    // "Single".
    EXPECT_EQ(live.colourCount, 7);
}

}  // namespace
}  // namespace vorendal
