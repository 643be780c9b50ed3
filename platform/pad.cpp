/*
 * Turns controller presses into the keys, pointer moves and clicks that the game reads anyway.
 * stickMoved reduces the stick to single direction presses, which can wait in PadInput beside
 * those of the buttons. takePadPress then takes one waiting press, has padAction translate it for
 * the current focus, and puts the result into the key queue or the pointer. For a step it asks
 * stepAmong for the target, unless the places are newly offered. No state is kept here: the caller
 * owns PadInput, KeyQueue and Pointer and passes them in.
 */
#include "platform/pad.h"

#include <cstdlib>

#include "platform/key_queue.h"

namespace platform {

namespace {

PadAction key(std::string k) { return {PadAction::Key, std::move(k)}; }

bool isDirection(PadButton b) {
    return b == PadButton::Up || b == PadButton::Down || b == PadButton::Left || b == PadButton::Right;
}

// The D-pad as the cursor's keys, `up` the one for Up; A is Space.
PadAction asCursor(PadButton b, const char* up) {
    switch (b) {
        case PadButton::Up: return key(up);
        case PadButton::Down: return key("K");
        case PadButton::Left: return key("J");
        case PadButton::Right: return key("L");
        case PadButton::A: return key(" ");
        default: return {};
    }
}

PadAction onBoard(PadButton b) {
    switch (b) {
        case PadButton::X: return key("T");
        case PadButton::LeftShoulder: return key(extendedKey(kLeft));
        case PadButton::RightShoulder: return key(extendedKey(kRight));
        case PadButton::Start: return key(kMenuKey);
        // B, Y and Back have no case in asCursor either, so they end as Nothing.
        default: return asCursor(b, "I");
    }
}

PadAction onEditor(PadButton b) {
    if (b == PadButton::Start) return key(kMenuKey);
    return asCursor(b, "U");
}

// Escape is decided first, so B and Start leave even where places are offered. `framed` counts
// only without places, and only for A.
PadAction inDialog(PadButton b, bool placesOffered, bool framed) {
    if (b == PadButton::B || b == PadButton::Start) return key(plainKey(kEscape));
    if (placesOffered) {
        if (b == PadButton::A) return {PadAction::Click, ""};
        if (isDirection(b)) return {PadAction::Step, "", b};
        return {};
    }
    switch (b) {
        case PadButton::A: return key(plainKey(framed ? ' ' : kEnter));
        case PadButton::Up: return key(extendedKey(kUp));
        case PadButton::Down: return key(extendedKey(kDown));
        case PadButton::Left: return key(extendedKey(kLeft));
        case PadButton::Right: return key(extendedKey(kRight));
        default: return {};
    }
}

}  // namespace

PadAction padAction(PadButton button, InputFocus focus, bool placesOffered) {
    switch (focus) {
        case InputFocus::Board: return onBoard(button);
        case InputFocus::Editor: return onEditor(button);
        case InputFocus::Dialog:
        case InputFocus::Title: return inDialog(button, placesOffered, false);
        case InputFocus::Buttons: return inDialog(button, placesOffered, true);
        case InputFocus::Screen: return asCursor(button, "I");
    }
    return {};
}

std::optional<Place> stepAmong(const std::vector<Place>& places, int x, int y, PadButton direction) {
    if (places.empty()) return std::nullopt;
    bool onPlace = false;
    for (const Place& p : places) onPlace = onPlace || (p.x == x && p.y == y);
    // Being on a place means its exact centre: a pointer one pixel off starts again at the first
    // place.
    if (!onPlace) return places.front();
    std::optional<Place> best;
    int bestCost = 0;
    for (const Place& p : places) {
        const int dx = p.x - x, dy = p.y - y;
        int along = 0, across = 0;
        switch (direction) {
            case PadButton::Up: along = -dy; across = dx; break;
            case PadButton::Down: along = dy; across = dx; break;
            case PadButton::Left: along = -dx; across = dy; break;
            case PadButton::Right: along = dx; across = dy; break;
            default: return std::nullopt;
        }
        // Within 45 degrees of the step's way.
        if (along <= 0 || std::abs(across) > along) continue;
        // Going down from (100, 100), a place at (100, 140) costs 40 and one at (110, 120) costs
        // 20 + 2 * 10 = 40. On such a tie the earlier in the list wins.
        const int cost = along + 2 * std::abs(across);
        if (!best || cost < bestCost) {
            best = p;
            bestCost = cost;
        }
    }
    return best;
}

std::optional<PadButton> stickMoved(Stick& stick, int axis, int value) {
    (axis == 0 ? stick.x : stick.y) = value;
    // Both axes must come back before another press counts. After a push to 20000, a swing
    // straight to -20000 gives nothing, and 9000 still holds.
    if (stick.held) {
        if (std::abs(stick.x) < kStickRelease && std::abs(stick.y) < kStickRelease) stick.held.reset();
        return std::nullopt;
    }
    std::optional<PadButton> pushed;
    // The axis pushed further decides, the horizontal one when equal: x 17000 with y 18000 is Down
    // alone.
    if (std::abs(stick.x) >= std::abs(stick.y)) {
        if (stick.x >= kStickPress) pushed = PadButton::Right;
        if (stick.x <= -kStickPress) pushed = PadButton::Left;
    } else {
        if (stick.y >= kStickPress) pushed = PadButton::Down;
        if (stick.y <= -kStickPress) pushed = PadButton::Up;
    }
    stick.held = pushed;
    return pushed;
}

void offerPlaces(PadInput& pad, const std::vector<Place>& places) {
    pad.places = places;
    // Never set for an empty list, since takePadPress takes the front place on its strength.
    pad.freshPlaces = !places.empty();
}

void takePadPress(PadInput& pad, KeyQueue& keys, Pointer& pointer) {
    // One press a call, and none while a key waits: the focus may change once the game has read
    // that key, and the next press must be translated under the new one.
    if (pad.presses.empty() || keyWaiting(keys)) return;
    const PadButton b = pad.presses.front();
    pad.presses.pop_front();
    const PadAction a = padAction(b, pad.focus, !pad.places.empty());
    switch (a.kind) {
        case PadAction::Nothing:
            break;
        case PadAction::Key:
            pushKey(keys, a.key);
            break;
        case PadAction::Step: {
            // Step comes only from a list that is not empty, so front() has a place to give.
            auto p = pad.freshPlaces ? std::optional<Place>(pad.places.front())
                                     : stepAmong(pad.places, pointer.liveX, pointer.liveY, a.direction);
            pad.freshPlaces = false;
            if (p) setMousePosition(p->x, p->y);
            break;
        }
        case PadAction::Click: {
            const int x = pointer.liveX, y = pointer.liveY;
            // Built on the buttons as queued, so others held stay down: with the right button
            // held, 2 becomes 3, then 2 again.
            buttonsChanged(pointer, queuedButtons(pointer) | 1, x, y);
            buttonsChanged(pointer, queuedButtons(pointer) & ~1, x, y);
            break;
        }
    }
}

std::optional<PadButton> standardGamepadButton(int index) {
    switch (index) {
        case 0: return PadButton::A;
        case 1: return PadButton::B;
        case 2: return PadButton::X;
        case 3: return PadButton::Y;
        case 4: return PadButton::LeftShoulder;
        case 5: return PadButton::RightShoulder;
        case 8: return PadButton::Back;
        case 9: return PadButton::Start;
        case 12: return PadButton::Up;
        case 13: return PadButton::Down;
        case 14: return PadButton::Left;
        case 15: return PadButton::Right;
        default: return std::nullopt;
    }
}

}  // namespace platform
