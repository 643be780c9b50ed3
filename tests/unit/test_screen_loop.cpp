// The loop every screen runs on, driven by handlers that write down what
// they were handed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/input.h"
#include "ui/screen_loop.h"

namespace vorendal {
namespace {

enum End { kOver = -1, kClosed = 1, kDone = 2 };

// A dialog as the screens open them: waits for its answer, which a close
// of the window gives as Escape.
std::string dialogAnswer() {
    const std::string a = waitForInput();
    return a == std::string(1, kEscape) ? "Escape" : a;
}

// A screen that ends on the key "x", a press or a close; the key "d"
// opens a dialog, and so does its first idle pass when `dialogWhenIdle`.
struct Recorder {
    bool dialogWhenIdle = false;
    std::vector<std::string> log;

    End run() {
        ScreenHandlers<End> h;
        h.close = [this] {
            log.push_back("close");
            return std::optional<End>(kClosed);
        };
        h.key = [this](const std::string& k) -> std::optional<End> {
            log.push_back("key " + k);
            if (k == "d") log.push_back("dialog " + dialogAnswer());
            return k == "x" ? std::optional<End>(kDone) : std::nullopt;
        };
        h.press = [this] {
            log.push_back("press " + std::to_string(mouseQuery(1)) + "," + std::to_string(mouseQuery(2)));
            return std::optional<End>(kDone);
        };
        h.idle = [this] {
            if (dialogWhenIdle) {
                dialogWhenIdle = false;
                log.push_back("idle dialog " + dialogAnswer());
            }
            return false;
        };
        return runScreen(h, kOver);
    }
};

class ScreenLoop : public testing::GameTest {};

TEST_F(ScreenLoop, HandsEachInputToItsHandlerAndTakesTheCloseOnce) {
    struct Case {
        const char* name;
        std::function<void()> input;
        bool dialogWhenIdle;
        std::vector<std::string> log;
        End end;
    } cases[] = {
        {"keys, in order", [] { headless::type("ax"); }, false, {"key a", "key x"}, kDone},
        {"a press, where it went down", [] { headless::drag(10, 20, 50, 60); }, false, {"press 10,20"}, kDone},
        {"a close is the close handler's, not a key's", [] { headless::closeWindow(); }, false,
         {"close"}, kClosed},
        {"a close in a dialog a key opened",
         [] {
             headless::key("d");
             headless::closeWindow();
         },
         false, {"key d", "dialog Escape", "close"}, kClosed},
        {"a close in a dialog of the idle work, before the machine rests",
         [] { headless::closeWindow(); }, true, {"idle dialog Escape", "close"}, kClosed},
        {"the session ends", [] {}, false, {}, kOver},
    };
    for (const Case& c : cases) {
        headless::reset();
        resetSession();
        c.input();
        Recorder screen;
        screen.dialogWhenIdle = c.dialogWhenIdle;
        EXPECT_EQ(screen.run(), c.end) << c.name;
        EXPECT_EQ(screen.log, c.log) << c.name;
        EXPECT_TRUE(headless::scriptDone()) << c.name;
        EXPECT_FALSE(closeRequestPending()) << c.name << ": the close was taken";
        if (c.end == kDone) {
            EXPECT_FALSE(headless::pointerIsVisible()) << c.name;
        }
    }
}

}  // namespace
}  // namespace vorendal
