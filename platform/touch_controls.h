// A touch screen's own controls, beside the page's frame, for what a
// finger has no other way to do: each presses its key, and is shown only
// where that key acts. Plain data, the same in every build.
#pragma once

#include <string_view>

namespace platform {

// Where the player is, as the page's controls tell places apart: the
// game's board, another screen (the editor's included), a dialog or a
// menu, the title (where any key goes on, so no control is shown).
enum class TouchPlace { Board, Screen, Dialog, Title };

constexpr unsigned touchPlaceBit(TouchPlace place) { return 1u << static_cast<unsigned>(place); }

// On the board, the history a control needs (as historyKeys tells it).
constexpr unsigned kNeedsUndo = 1;
constexpr unsigned kNeedsRedo = 2;

struct TouchControl {
    std::string_view label;   // on the button
    std::string_view webKey;  // the key it presses, as the page names keys
    unsigned actsIn;          // touchPlaceBit of each place it acts in
    unsigned needs;           // kNeedsUndo, kNeedsRedo or none
};

inline constexpr TouchControl kTouchControls[] = {
    {"Hint", "t", touchPlaceBit(TouchPlace::Board), 0},
    {"Undo", "ArrowLeft", touchPlaceBit(TouchPlace::Board), kNeedsUndo},
    {"Redo", "ArrowRight", touchPlaceBit(TouchPlace::Board), kNeedsRedo},
    {"Escape", "Escape", touchPlaceBit(TouchPlace::Screen) | touchPlaceBit(TouchPlace::Dialog), 0},
};

}  // namespace platform
