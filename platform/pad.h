// A game controller as the keys and the clicks the game already reads:
// which key or click a button stands for where the player is, where a
// step of the D-pad takes the pointer among the places offered, and the
// left stick as four more direction buttons. Shared by the window and
// the page; nothing above the machine learns that a controller was used.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "platform/platform.h"
#include "platform/pointer.h"

namespace platform {

enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right };

// What one press of a button does.
struct PadAction {
    enum Kind { Nothing, Key, Step, Click };
    Kind kind = Nothing;
    std::string key;                       // Key: as readKey gives it
    PadButton direction = PadButton::Up;  // Step: which way
};

// On the board the D-pad moves the board cursor (J L I K), A is Space,
// X the hint (T), the shoulders Undo and Redo (the left and right
// arrows), Start opens the first pull-down; B does nothing there, since
// Escape would leave the game. The editor's board alike, its cursor's
// keys being J L U K (I is "Invert" there), with neither hint nor undo.
// In a dialog or a pull-down B and Start are Escape; where places are
// offered the D-pad steps among them and A clicks, elsewhere the D-pad
// gives the arrows and A confirms (Enter); in a dialog whose buttons a
// frame steps among, A is Space, which presses the one framed. On any
// other screen (the main menu) the D-pad moves its frame (J L I K) and A
// is Space.
PadAction padAction(PadButton button, InputFocus focus, bool placesOffered);

// Where a step takes the pointer at (x, y): from off every place, to the
// first; else to the nearest place within 45 degrees of that way
// (distance across the step counted twice), or nowhere at the last one.
std::optional<Place> stepAmong(const std::vector<Place>& places, int x, int y, PadButton direction);

// The left stick, read as a D-pad: pushed past kStickPress on an axis it
// presses that way, once, until it comes back inside kStickRelease.
constexpr int kStickPress = 16000;
constexpr int kStickRelease = 8000;
struct Stick {
    int x = 0;
    int y = 0;  // down positive
    std::optional<PadButton> held;
};
// The stick's axis (0 across, 1 up and down) is now at `value`
// (-32768..32767): the direction newly pressed, if any.
std::optional<PadButton> stickMoved(Stick& stick, int axis, int value);

// What a machine keeps of its controllers: what the game asks for now,
// and the presses not yet read, translated only when the game reads its
// keys, so that a press counts where it is read.
struct PadInput {
    InputFocus focus = InputFocus::Dialog;
    std::vector<Place> places;
    bool freshPlaces = false;  // offered anew, not stepped among yet
    std::deque<PadButton> presses;
    Stick stick;
};

// New places offered (or none): the first step goes to the first of them,
// wherever the pointer is.
void offerPlaces(PadInput& pad, const std::vector<Place>& places);

// Before a read of the keys, while no key waits: the oldest press, as its
// key queued, its step of the pointer (platform::setMousePosition) or its
// click at the pointer queued.
void takePadPress(PadInput& pad, KeyQueue& keys, Pointer& pointer);

// A button of the browser's standard gamepad layout by its index.
std::optional<PadButton> standardGamepadButton(int index);

}  // namespace platform
