// The loop every screen runs on: it takes the close request of the
// window, reads the keys and the buttons and lets the machine rest, and
// hands what it read to the screen's handlers. A handler returns the
// screen's end, or nothing to go on; the loop returns that end.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "ui/brought_in.h"
#include "ui/input.h"

namespace vorendal {

template <class End>
struct ScreenHandlers {
    // The window was closed (on this screen, or in a pull-down or dialog
    // it opened, which took the close as Escape).
    std::function<std::optional<End>()> close;
    // A key was pressed.
    std::function<std::optional<End>(const std::string& key)> key;
    // A button is down, the pointer hidden.
    std::function<std::optional<End>()> press;
    // Files were brought in from outside the game (ui/brought_in.h): a
    // screen that takes them opens one. Without it they wait.
    std::function<std::optional<End>()> broughtIn;
    // Nothing was read: the screen's own work. True while work is left,
    // so that the machine does not rest.
    std::function<bool()> idle;
    // What the screen asks of a game controller: the game's board, the
    // editor's, or another screen's keys.
    platform::InputFocus focus = platform::InputFocus::Screen;
};

// Runs the screen until a handler ends it; `over` when the session ends.
template <class End>
End runScreen(const ScreenHandlers<End>& h, End over) {
    // While a handler runs, what it opens (a dialog, a pull-down) asks.
    const InputFocusScope screen(h.focus);
    constexpr platform::InputFocus handling = platform::InputFocus::Dialog;
    for (;;) {
        if (sessionEnding()) return over;
        if (takeCloseRequest()) {
            mouseHide();
            const InputFocusScope asked(handling);
            if (auto end = h.close()) return *end;
            continue;
        }
        const std::string key = readKey();
        if (!key.empty()) {
            mouseHide();
            const InputFocusScope asked(handling);
            // The close came as this Escape: the close is what counts.
            auto end = takeCloseRequest() ? h.close() : h.key(key);
            if (end) return *end;
            continue;
        }
        mouseShow();
        if (mouseQuery(0) != 0) {
            mouseHide();
            const InputFocusScope asked(handling);
            if (auto end = h.press()) return *end;
            continue;
        }
        if (h.broughtIn && filesBroughtIn()) {
            mouseHide();
            const InputFocusScope asked(handling);
            if (auto end = h.broughtIn()) return *end;
            continue;
        }
        bool busy = false;
        if (h.idle) {
            const InputFocusScope asked(handling);
            busy = h.idle();
        }
        // A close taken by what the idle work showed: acted on first.
        if (closeRequestPending()) continue;
        idlePass(busy);
    }
}

}  // namespace vorendal
