// Panels, buttons, the guard of the area beneath a dialog, the message box
// and the save question.
#include <gtest/gtest.h>

#include "display/canvas.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;

// Draws panels, buttons and dialogs on a test canvas and reads single pixels and text back. Calls
// that wait for the player do not return until they are answered, so a test first queues its keys,
// clicks and probing calls and then opens the dialog, which plays the queue while it waits.
// Graphics mode is entered after the base set-up, and again in tests that reset the headless
// platform between cases. The drawing tests use their own button table, while the questions share
// the one in the session.
class Toolkit : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        testing::enterTestGraphics();
    }
};

// Two rings are drawn, one on the given corners and one a pixel outside them. Top and left are
// light (15), bottom and right dark (8). The top right and bottom left corners belong to both
// kinds of line and must end dark, so the dark lines have to come last.
TEST_F(Toolkit, PanelCornersFollowTheLineOrder) {
    drawPanel(171, 191, 469, 289);
    for (auto [x, y] : {std::pair{171, 191}, {170, 190}, {300, 191}, {300, 190}, {171, 240}, {170, 240}})
        EXPECT_EQ(pixel(x, y), 15) << x << "," << y;
    for (auto [x, y] : {std::pair{469, 191}, {171, 289}, {470, 190}, {170, 290}, {300, 289},
                        {300, 290}, {469, 240}, {470, 240}})
        EXPECT_EQ(pixel(x, y), 8) << x << "," << y;
}

// The first corner pair always gets the light lines and the second the dark ones. With the pairs
// swapped, light falls on the bottom and right, and the second ring's step away from the first
// corner now leads inwards, to 81 instead of 79.
TEST_F(Toolkit, SwappedCornersGiveASunkenFrameInside) {
    drawPanel(511, 400, 64, 80);
    EXPECT_EQ(pixel(300, 80), 8);   // top edge dark
    EXPECT_EQ(pixel(64, 200), 8);   // left edge dark
    EXPECT_EQ(pixel(300, 400), 15); // bottom edge light
    EXPECT_EQ(pixel(511, 200), 15);
    EXPECT_EQ(pixel(300, 81), 8);   // second ring one pixel inside
    EXPECT_EQ(pixel(300, 79), 0);
}

// The rectangle follows from the text position: left is 8 * col - 18, top 16 * row - 22, right 8 *
// (col + caption length) and bottom 16 * row + 3. For "  Yes   " at row 17, column 49 that is 374,
// 250, 456, 275. The blanks in a caption therefore widen its button.
TEST_F(Toolkit, ButtonRectanglesOfTheDialogs) {
    struct Case {
        int id;
        int col;
        const char* caption;
        int l, t, r, b;
    } cases[] = {{1, 49, "  Yes   ", 374, 250, 456, 275},
                 {3, 37, "   No   ", 278, 250, 360, 275},
                 {2, 25, " Cancel ", 182, 250, 264, 275},
                 {0, 38, " OK ", 286, 250, 336, 275}};
    ButtonTable buttons;
    for (const Case& c : cases) {
        drawButton(buttons, c.id, kPushButton, 17, c.col, c.caption, 1);
        const ButtonSlot& s = buttons.slots[c.id];
        EXPECT_EQ(s.left, c.l);
        EXPECT_EQ(s.top, c.t);
        EXPECT_EQ(s.right, c.r);
        EXPECT_EQ(s.bottom, c.b);
        EXPECT_EQ(pixel(c.l, c.t), 15);
        EXPECT_EQ(pixel(c.r, c.b), 8);
        EXPECT_EQ(textAt(17, c.col, static_cast<int>(std::string(c.caption).size())), c.caption);
    }
    // The answer 0 means no button was hit, and the frame line itself does not count as a hit. The
    // OK slot with id 0 also covers the point 300,260, yet the answer there is 3.
    EXPECT_EQ(buttonAt(buttons, 374, 260, 3), 0);  // on the frame line
    EXPECT_EQ(buttonAt(buttons, 375, 251, 3), 1);
    EXPECT_EQ(buttonAt(buttons, 270, 260, 3), 0);  // between two buttons
    EXPECT_EQ(buttonAt(buttons, 300, 260, 3), 3);
    EXPECT_EQ(buttonAt(buttons, 300, 260, 2), 0);  // ids beyond lastId are not tested
}

// State 0 changes the caption's colour alone. The canvas must have its text colour back at 15
// afterwards, or text drawn later would come out grey.
TEST_F(Toolkit, DisabledButtonGreyCaptionNormalFrame) {
    ButtonTable buttons;
    drawButton(buttons, 4, kPushButton, 10, 20, "Gone", 0);
    EXPECT_EQ(testing::textColourAt(10, 20), 8);
    EXPECT_EQ(pixel(8 * 20 - 18, 16 * 10 - 22), 15);
    EXPECT_EQ(canvas.textColour, 15);
    EXPECT_EQ(buttons.slots[4].state, 0);
}

// State 2 draws the mark and state 1 the empty box. An empty caption serves to redraw the box in
// place. The slot is copied after the first drawing, so the later pixels are checked against the
// original position even though the table entry is written again.
TEST_F(Toolkit, CheckBoxAndRadioButtonRedrawnEmpty) {
    ButtonTable buttons;
    drawButton(buttons, 5, kCheckBox, 10, 20, "Box", 2);
    const ButtonSlot box = buttons.slots[5];
    EXPECT_EQ(box.right - box.left + 1, 14);
    EXPECT_EQ(pixel(box.left + 3, box.top + 3), 15);  // on the cross
    drawButton(buttons, 5, kCheckBox, 10, 20, "", 1);
    EXPECT_EQ(pixel(box.left + 3, box.top + 3), 0);
    EXPECT_EQ(pixel(box.left, box.top + 5), 15);  // outline stays

    drawButton(buttons, 6, kRadioButton, 12, 20, "Dot", 2);
    const ButtonSlot r = buttons.slots[6];
    EXPECT_EQ(r.right - r.left + 1, 16);
    const int cx = 8 * 20 - 26, cy = 16 * 12 - 9;
    EXPECT_EQ(pixel(cx, cy), 15);
    drawButton(buttons, 6, kRadioButton, 12, 20, "", 1);
    EXPECT_EQ(pixel(cx, cy), 0);
    EXPECT_EQ(pixel(cx + 6, cy), 15);  // the ring
}

// The first column is 40 less half the length, rounded down: 11 characters give 34.5 and so 34,
// while 27 and 28 both give 26. The coloured fill beneath shows whether the box puts back what it
// covered.
TEST_F(Toolkit, MessageBoxCentresItsTextAndRestoresTheScreen) {
    struct Case {
        std::string text;
        int firstCol;
    } cases[] = {{"You did it!", 34},
                 {std::string(28, 'x'), 26},
                 {std::string(27, 'x'), 26},
                 {std::string(26, 'x'), 27}};
    for (const Case& c : cases) {
        fillBox(0, 0, 639, 479, 5);
        // This runs while showMessage waits, the one moment the box can be seen, because the call
        // has restored the screen by the time it returns. It must be queued before the key that
        // closes the box.
        headless::call([&] {
            EXPECT_EQ(textAt(14, c.firstCol, static_cast<int>(c.text.size())), c.text);
            EXPECT_EQ(textAt(17, 38, 4), " OK ");
        });
        headless::type("q");
        showMessage(c.text);
        EXPECT_EQ(pixel(170, 190), 5);
        EXPECT_EQ(pixel(300, 230), 5);
        EXPECT_FALSE(headless::pointerIsVisible());
        EXPECT_EQ(readKey(), "") << "the dismissing key stays with the box";
    }
}

// A message over an open dialog gives the dialog back, and the dialog
// then gives back the screen it opened over.
TEST_F(Toolkit, NestedDialogsEachPutBackTheirOwnArea) {
    fillBox(0, 0, 639, 479, 5);
    {
        // The saved area is put back when this object goes out of scope, so the block's end closes
        // the dialog. Inside the block, colour 3 must return after the message; outside it, colour
        // 5 must return everywhere.
        const SavedArea dialog(kEntryArea);
        drawDialogBox(kEntryArea);
        fillBox(200, 200, 440, 280, 3);
        headless::type("q");
        showMessage("Can't load file.");
        EXPECT_EQ(pixel(300, 230), 3);
        EXPECT_EQ(pixel(171, 175), 15);
        EXPECT_EQ(pixel(180, 195), 0);
    }
    EXPECT_FALSE(headless::pointerIsVisible());
    for (auto [x, y] : {std::pair{170, 174}, {171, 175}, {300, 230}, {470, 290}, {180, 195}})
        EXPECT_EQ(pixel(x, y), 5) << x << "," << y;
}

TEST_F(Toolkit, MessageBoxIgnoresTheKeyThatOpenedIt) {
    // A key already waiting is drained: the box needs a later one.
    headless::type("a");
    idlePass(false);  // the player has typed it before the box opens
    bool seenOpen = false;
    // This probe stands between the two keys. Had the waiting "a" closed the box, the probe would
    // not have run while the text was up and seenOpen would stay false.
    headless::call([&] { seenOpen = textAt(14, 34, 11) == "You did it!"; });
    headless::type("b");
    showMessage("You did it!");
    EXPECT_TRUE(seenOpen);
}

// A question's answer to what the player does first.
struct AnswerCase {
    const char* name;
    // Queues the player's steps and returns at once, so it must run before the question is asked.
    std::function<void()> script;
    int answer;
};

// Clicks on a frame line or in a gap, and keys without a meaning, leave the question open; the
// next step in the script then answers it. The question's text is still on the screen after the
// answer, unlike a message box, and starts at column 24 whatever its length.
TEST_F(Toolkit, SaveQuestionAnswers) {
    const AnswerCase cases[] = {
        {"escape", [] { headless::key("\x1b"); }, kAnswerCancel},
        {"enter", [] { headless::key("\r"); }, kAnswerYes},
        {"ctrl+c", [] { headless::key("\x03"); }, kAnswerYes},
        {"yes", [] { headless::click(375, 251); }, kAnswerYes},
        {"no", [] { headless::click(300, 260); }, kAnswerNo},
        {"cancel", [] { headless::click(200, 260); }, kAnswerCancel},
        {"frame line, then no", [] { headless::click(374, 260); headless::click(300, 260); }, kAnswerNo},
        {"gap, then yes", [] { headless::click(270, 260); headless::click(400, 260); }, kAnswerYes},
        {"other key, then escape", [] { headless::type("y"); headless::key("\x1b"); }, kAnswerCancel},
    };
    for (const AnswerCase& c : cases) {
        headless::reset();
        testing::enterTestGraphics();
        c.script();
        EXPECT_EQ(askSaveFirst(session().buttons), c.answer) << c.name;
        EXPECT_EQ(textAt(14, 24, 35), "Do you want to save before procede?");
    }
}

// A question after the save question, with one button, id 3, where the
// save question had its "  Yes   " (1): only its own button answers, and
// where the save question's " Cancel " (2) was, nothing does.
TEST_F(Toolkit, AQuestionIsAnsweredByItsOwnButtonsOnly) {
    // Id 3 takes the place of the old id 1, and an old id 2 lies below it. A table that kept its
    // earlier slots would answer 1 or 2 to these clicks, since both questions use the session's
    // buttons.
    static constexpr QuestionButton buttons[] = {{3, 49, "  Drop  "}};
    static constexpr KeyAnswer keys[] = {{kEscape, 4}};
    const AnswerCase cases[] = {
        {"its own, where Yes was", [] { headless::click(400, 260); }, 3},
        {"where Cancel was, then escape", [] { headless::click(200, 260); headless::key("\x1b"); }, 4},
    };
    for (const AnswerCase& c : cases) {
        headless::reset();
        testing::enterTestGraphics();
        // Answers the save question, so that the steps of the case are left for the second one.
        headless::key("\r");
        c.script();
        ASSERT_EQ(askSaveFirst(session().buttons), kAnswerYes) << c.name;
        EXPECT_EQ(askQuestion(session().buttons, "Drop it?", buttons, keys), c.answer) << c.name;
        EXPECT_EQ(textAt(14, 24, 8), "Drop it?") << c.name;
        // Nothing left over proves that the click on the old " Cancel " was taken without an
        // answer and that Escape ended the question.
        EXPECT_EQ(headless::stepsLeft(), 0) << c.name << ": the script ran to its end";
    }
}

TEST_F(Toolkit, ReleaseCountsForTheSaveQuestion) {
    // Pressed on "No", released on "Yes": the release point answers.
    headless::drag(300, 260, 400, 260);
    EXPECT_EQ(askSaveFirst(session().buttons), kAnswerYes);
}

// Showing a pointer that is already visible does not add up, so after three shows a single hide is
// enough. Hides do count, and the two here are undone by the two shows at the end.
TEST_F(Toolkit, PointerHideCounter) {
    mouseShow();
    mouseShow();
    mouseShow();
    mouseHide();
    EXPECT_FALSE(headless::pointerIsVisible());
    mouseHide();
    mouseShow();
    mouseShow();
    EXPECT_TRUE(headless::pointerIsVisible());
}

// A held button makes waitForInput return an empty string even though "k" is queued, and the key
// is not lost. waitRelease has to see the button go up before the next wait can hand the key over.
TEST_F(Toolkit, WaitForInputLeavesKeysWhileAButtonIsDown) {
    headless::press(10, 10);
    headless::type("k");
    EXPECT_EQ(waitForInput(), "");
    EXPECT_NE(mouseQuery(5), 0);  // any other value reads the buttons
    headless::release(10, 10);
    waitRelease();
    EXPECT_EQ(waitForInput(), "k");
}

}  // namespace
}  // namespace vorendal
