// The browser's key events as the keys the game reads: one character, or
// character 0 followed by a PC scan code for the extended keys.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct WebModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool altGraph = false;
    bool meta = false;  // Cmd on a Mac, the Windows key elsewhere
};

struct WebKey {
    std::string key;          // the key the game gets; empty: none
    bool handled = false;     // the browser's own action for it is stopped
    bool fullScreen = false;  // switch between the page and the full screen
};

// A key pressed, as the key event names it (its `key`, UTF-8), while the
// game asks for text or not. The Ctrl and Cmd shortcuts that the game has
// no use for stay the browser's: Ctrl+V pastes into a name, say.
WebKey translateWebKey(std::string_view name, WebModifiers mods, bool textWanted = false);

}  // namespace platform
