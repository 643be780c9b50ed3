// The text-entry dialog, driven from inside the running game: keys,
// clicks, what the field shows and what the dialog returns.
#include <gtest/gtest.h>

#include <functional>

#include "app/dispatcher.h"
#include "app/session.h"
#include "display/canvas.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/text_entry.h"

namespace vorendal {
namespace {

using testing::pixel;
using testing::textAt;

// What one run of the dialog gave.
struct Outcome {
    bool returned = false;  // it returned while the session still ran
    std::string text;
    std::string field;      // columns 25 to 56 of row 15 when it returned
    bool pointerVisible = false;
};

class TextEntry : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
    }
    // Starts the program, plays `before` to the game, opens the dialog
    // from a script step as its callers do, then plays `input` to it.
    static Outcome run(const std::function<void()>& input,
                       const std::function<void()>& before = [] {},
                       OnClose onClose = OnClose::Cancel) {
        Outcome out;
        testing::runStepInGame(before, [&out, onClose] {
            const SavedArea beneath(kEntryArea);
            out.text = enterText(session().buttons, "Open game:", onClose);
            out.returned = !sessionEnding();
            out.field = textAt(15, 25, 32);
            out.pointerVisible = headless::pointerIsVisible();
        }, input);
        return out;
    }
};

std::string padded(const std::string& s) { return s + std::string(32 - s.size(), ' '); }

// Points inside and beside the two buttons.
constexpr int kOkX = 400, kCancelX = 220, kButtonY = 262;

TEST_F(TextEntry, KeysAndButtons) {
    using headless::click;
    using headless::key;
    using headless::type;
    struct Case {
        const char* name;
        std::function<void()> input;
        const char* result;
        std::string field;
    } cases[] = {
        {"typed and confirmed with Enter", [] { type("ab"); key("\r"); }, "ab", "ab_"},
        {"Backspace takes the last letter back",
         [] { type("abc"); key("\b"); key("\r"); }, "ab", "ab_"},
        {"Backspace on an empty field",
         [] { key("\b"); key("\b"); type("q"); key("\r"); }, "q", "q_"},
        {"Enter and OK on an empty field do nothing",
         [] { key("\r"); click(kOkX, kButtonY); key("\x03"); type("x"); key("\r"); }, "x", "x_"},
        {"Ctrl+C confirms", [] { type("a"); key("\x03"); }, "a", "a_"},
        {"OK confirms", [] { type("Zed"); click(kOkX, kButtonY); }, "Zed", "Zed_"},
        {"Escape cancels", [] { type("a"); key("\x1b"); }, "", "a_"},
        {"Cancel cancels", [] { type("abc"); click(kCancelX, kButtonY); }, "", "abc_"},
        {"Cancel on an empty field", [] { click(kCancelX, kButtonY); }, "", "_"},
        {"31 characters at most",
         [] { type("abcdefghijklmnopqrstuvwxyz012345678"); key("\r"); },
         "abcdefghijklmnopqrstuvwxyz01234", "abcdefghijklmnopqrstuvwxyz01234_"},
        {"Backspace after the 31st frees a place",
         [] { type("abcdefghijklmnopqrstuvwxyz01234"); key("\b"); type("XY"); key("\r"); },
         "abcdefghijklmnopqrstuvwxyz0123X", "abcdefghijklmnopqrstuvwxyz0123X_"},
        {"arrows and function keys are dropped",
         [] {
             headless::arrow(kUp);
             headless::arrow(kLeft);
             key(std::string{'\0', ';'});  // F1
             type("k");
             key("\r");
         },
         "k", "k_"},
        {"every printable character, nothing converted",
         [] { type("My Game.tgm\\1~"); key("\r"); }, "My Game.tgm\\1~", "My Game.tgm\\1~_"},
        {"a click beside the buttons or on a frame line misses",
         [] {
             type("m");
             click(320, kButtonY);  // between the buttons
             click(300, 200);       // on the prompt
             click(374, kButtonY);  // the OK frame line itself
             click(264, kButtonY);  // the Cancel frame line itself
             key("\r");
         },
         "m", "m_"},
    };
    for (const auto& c : cases) {
        const Outcome out = run(c.input);
        EXPECT_TRUE(out.returned) << c.name;
        EXPECT_EQ(out.text, c.result) << c.name;
        EXPECT_EQ(out.field, padded(c.field)) << c.name;
        EXPECT_TRUE(out.pointerVisible) << c.name;
    }
}

TEST_F(TextEntry, AWindowCloseCancelsOrKeepsWhatWasTyped) {
    struct Case {
        const char* name;
        OnClose onClose;
        std::function<void()> input;
        const char* result;
    } cases[] = {
        {"cancelled", OnClose::Cancel,
         [] { headless::type("abc"); headless::closeWindow(); }, ""},
        {"kept", OnClose::KeepText,
         [] { headless::type("abc"); headless::key("\b"); headless::closeWindow(); }, "ab"},
        {"kept, nothing typed", OnClose::KeepText, [] { headless::closeWindow(); }, ""},
        {"Escape still cancels where a close keeps", OnClose::KeepText,
         [] { headless::type("abc"); headless::key("\x1b"); }, ""},
    };
    for (const auto& c : cases) {
        const Outcome out = run(c.input, [] {}, c.onClose);
        EXPECT_TRUE(out.returned) << c.name;
        EXPECT_EQ(out.text, c.result) << c.name;
    }
}

TEST_F(TextEntry, AControlCharacterIsKeptAsTyped) {
    const Outcome out = run([] {
        headless::type("a\tb");
        headless::key("\r");
    });
    EXPECT_TRUE(out.returned);
    EXPECT_EQ(out.text, "a\tb");
}

TEST_F(TextEntry, TheDialogAsDrawn) {
    bool looked = false;
    const Outcome out = run([&looked] {
        headless::type("ab");
        headless::call([&looked] {
            looked = true;
            EXPECT_EQ(textAt(13, 25, 10), "Open game:");
            EXPECT_EQ(textAt(17, 49, 8), "   OK   ");
            EXPECT_EQ(textAt(17, 25, 8), " Cancel ");
            // The outer frame raised, the field sunken: top and left dark
            // grey, bottom and right white, the inner ring inside.
            EXPECT_EQ(pixel(171, 230), 15);
            EXPECT_EQ(pixel(469, 230), 8);
            EXPECT_EQ(pixel(300, 217), 8);
            EXPECT_EQ(pixel(300, 218), 8);
            EXPECT_EQ(pixel(180, 230), 8);
            EXPECT_EQ(pixel(181, 230), 8);
            EXPECT_EQ(pixel(300, 242), 15);
            EXPECT_EQ(pixel(300, 241), 15);
            EXPECT_EQ(pixel(456, 230), 15);
            EXPECT_EQ(pixel(455, 230), 15);
            EXPECT_EQ(pixel(300, 219), 0);
            EXPECT_EQ(pixel(170, 174), 15);  // the outer ring's white corner
            EXPECT_EQ(pixel(175, 200), 0);   // the black background
            // The cursor after the second letter.
            EXPECT_EQ(textAt(15, 25, 4), "ab_ ");
        });
        headless::key("\x1b");
    });
    EXPECT_TRUE(looked);
    EXPECT_TRUE(out.returned);
    EXPECT_EQ(out.text, "");
}

TEST_F(TextEntry, TheClickAndKeysThatOpenedItAreNotTaken) {
    // The dialog opens while a button is still held, and a key comes
    // before the release: both are drained before it listens.
    const Outcome out = run(
        [] {
            headless::key("z");
            headless::release(600, 300);
            headless::type("ok");
            headless::key("\r");
        },
        [] { headless::press(600, 300); });
    EXPECT_TRUE(out.returned);
    EXPECT_EQ(out.text, "ok");
    EXPECT_EQ(out.field, padded("ok_"));
}

}  // namespace
}  // namespace vorendal
