// A game controller's buttons as the keys and clicks the game reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/key_queue.h"
#include "platform/pad.h"
#include "platform/pointer.h"

namespace platform {
namespace {

using B = PadButton;
using F = InputFocus;

TEST(Pad, EachButtonWhereverThePlayerIs) {
    const std::string none = "-", click = "click", step = "step";
    struct Case {
        B button;
        F focus;
        bool places;
        std::string does;  // the key, "click", "step" or "-" for nothing
    } cases[] = {
        // On the board: the cursor's keys, the hint, undo and redo, the menu.
        {B::Up, F::Board, false, "I"},
        {B::Down, F::Board, false, "K"},
        {B::Left, F::Board, false, "J"},
        {B::Right, F::Board, false, "L"},
        {B::A, F::Board, false, " "},
        {B::X, F::Board, false, "T"},
        {B::LeftShoulder, F::Board, false, extendedKey(75)},
        {B::RightShoulder, F::Board, false, extendedKey(77)},
        {B::Start, F::Board, false, extendedKey(68)},
        // B never leaves the game; Y and Back mean nothing.
        {B::B, F::Board, false, none},
        {B::Y, F::Board, false, none},
        {B::Back, F::Board, false, none},
        // A pull-down: steps among its places, A clicks, B and Start close it.
        {B::Up, F::Dialog, true, step},
        {B::Down, F::Dialog, true, step},
        {B::Left, F::Dialog, true, step},
        {B::Right, F::Dialog, true, step},
        {B::A, F::Dialog, true, click},
        {B::B, F::Dialog, true, std::string(1, 27)},
        {B::Start, F::Dialog, true, std::string(1, 27)},
        {B::X, F::Dialog, true, none},
        {B::LeftShoulder, F::Dialog, true, none},
        // A dialog: A confirms as Enter does, B cancels, the D-pad is the arrows.
        {B::A, F::Dialog, false, std::string(1, 13)},
        {B::B, F::Dialog, false, std::string(1, 27)},
        {B::Up, F::Dialog, false, extendedKey(72)},
        {B::Down, F::Dialog, false, extendedKey(80)},
        {B::Left, F::Dialog, false, extendedKey(75)},
        {B::Right, F::Dialog, false, extendedKey(77)},
        {B::X, F::Dialog, false, none},
        {B::RightShoulder, F::Dialog, false, none},
        // A dialog whose buttons a frame steps among: A presses the one
        // framed, as Space does; the rest as in any dialog.
        {B::A, F::Buttons, false, " "},
        {B::B, F::Buttons, false, std::string(1, 27)},
        {B::Start, F::Buttons, false, std::string(1, 27)},
        {B::Up, F::Buttons, false, extendedKey(72)},
        {B::Down, F::Buttons, false, extendedKey(80)},
        {B::Left, F::Buttons, false, extendedKey(75)},
        {B::Right, F::Buttons, false, extendedKey(77)},
        {B::X, F::Buttons, false, none},
        // Another screen's own loop (the main menu): the D-pad moves its
        // frame as J L I K do, A is Space; B would be Escape, "Exit".
        {B::A, F::Screen, false, " "},
        {B::Up, F::Screen, false, "I"},
        {B::Down, F::Screen, false, "K"},
        {B::Left, F::Screen, false, "J"},
        {B::Right, F::Screen, false, "L"},
        {B::B, F::Screen, false, none},
        {B::Start, F::Screen, false, none},
        {B::X, F::Screen, false, none},
        // The editor: its cursor's keys, U for up (I is "Invert"), A
        // Space, Start its first menu; no hint, no undo, B never "Exit".
        {B::Up, F::Editor, false, "U"},
        {B::Down, F::Editor, false, "K"},
        {B::Left, F::Editor, false, "J"},
        {B::Right, F::Editor, false, "L"},
        {B::A, F::Editor, false, " "},
        {B::Start, F::Editor, false, extendedKey(68)},
        {B::B, F::Editor, false, none},
        {B::X, F::Editor, false, none},
        {B::LeftShoulder, F::Editor, false, none},
        // The title: any button the game reads goes on, as in a dialog.
        {B::A, F::Title, false, std::string(1, 13)},
        {B::B, F::Title, false, std::string(1, 27)},
        {B::Down, F::Title, false, extendedKey(80)},
        {B::X, F::Title, false, none},
    };
    for (const Case& c : cases) {
        const PadAction a = padAction(c.button, c.focus, c.places);
        std::string got = none;
        if (a.kind == PadAction::Key) got = a.key;
        if (a.kind == PadAction::Click) got = click;
        if (a.kind == PadAction::Step) {
            got = step;
            EXPECT_EQ(a.direction, c.button);
        }
        EXPECT_EQ(got, c.does) << "button " << static_cast<int>(c.button) << " focus " << static_cast<int>(c.focus)
                               << " places " << c.places;
    }
}

TEST(Pad, StepsAmongThePlaces) {
    // Three items in a column and two titles above them.
    const std::vector<Place> places = {{138, 106}, {138, 122}, {138, 154}, {114, 70}, {210, 70}};
    struct Case {
        int x, y;
        B direction;
        std::optional<Place> to;
    } cases[] = {
        {300, 300, B::Down, Place{138, 106}},  // off every place: the first
        {300, 300, B::Up, Place{138, 106}},
        {138, 106, B::Down, Place{138, 122}},
        {138, 122, B::Down, Place{138, 154}},  // over the gap of a separator
        {138, 154, B::Down, std::nullopt},     // the last one
        {138, 122, B::Up, Place{138, 106}},
        {138, 106, B::Up, Place{114, 70}},     // the nearer title
        {114, 70, B::Right, Place{210, 70}},
        {210, 70, B::Right, std::nullopt},
        {210, 70, B::Left, Place{114, 70}},
        {114, 70, B::Down, Place{138, 106}},
    };
    for (const Case& c : cases) {
        const auto got = stepAmong(places, c.x, c.y, c.direction);
        ASSERT_EQ(got.has_value(), c.to.has_value()) << c.x << "," << c.y << " dir " << static_cast<int>(c.direction);
        if (got) {
            EXPECT_EQ(got->x, c.to->x) << c.x << "," << c.y;
            EXPECT_EQ(got->y, c.to->y) << c.x << "," << c.y;
        }
    }
    EXPECT_FALSE(stepAmong({}, 0, 0, B::Down));
}

TEST(Pad, TheStickPressesOncePerPush) {
    struct Move {
        int axis, value;
        std::optional<B> pressed;
    } moves[] = {
        {0, 10000, std::nullopt},        // not far enough
        {0, 20000, B::Right},            // pressed
        {0, 32767, std::nullopt},        // still held: once
        {0, 12000, std::nullopt},        // not back inside the middle
        {1, -30000, std::nullopt},       // held: a turn is no new press
        {0, 0, std::nullopt},
        {1, 0, std::nullopt},            // back in the middle: released
        {1, -20000, B::Up},
        {1, 0, std::nullopt},
        {1, 16000, B::Down},
        {1, 7000, std::nullopt},
        {0, -16000, B::Left},
        {0, 0, std::nullopt},
        {0, 20000, B::Right},            // pushed along the larger axis
    };
    Stick stick;
    int i = 0;
    for (const Move& m : moves) {
        EXPECT_EQ(stickMoved(stick, m.axis, m.value), m.pressed) << "move " << i;
        ++i;
    }
}

TEST(Pad, TheBrowsersStandardLayout) {
    struct Case {
        int index;
        std::optional<B> button;
    } cases[] = {
        {0, B::A}, {1, B::B}, {2, B::X}, {3, B::Y}, {4, B::LeftShoulder}, {5, B::RightShoulder},
        {6, std::nullopt}, {7, std::nullopt}, {8, B::Back}, {9, B::Start}, {10, std::nullopt},
        {12, B::Up}, {13, B::Down}, {14, B::Left}, {15, B::Right}, {16, std::nullopt}, {-1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(standardGamepadButton(c.index), c.button) << c.index;
}

TEST(Pad, APressIsReadAsItsKeyItsStepOrItsClick) {
    headless::reset();
    PadInput pad;
    KeyQueue keys;
    Pointer pointer;
    resetPointer(pointer, 300, 300);
    pad.focus = F::Dialog;
    pad.places = {{138, 106}, {138, 122}};
    pad.presses = {B::Down, B::A, B::B};
    // A step moves the machine's pointer (here the headless one) onto
    // the first place.
    takePadPress(pad, keys, pointer);
    EXPECT_FALSE(keyWaiting(keys));
    EXPECT_EQ(pad.presses.size(), 2u);
    EXPECT_EQ(mouseX(), 138);
    EXPECT_EQ(mouseY(), 106);
    pointerMoved(pointer, 138, 106);
    takePadPress(pad, keys, pointer);
    ASSERT_EQ(pointer.changes.size(), 2u);
    EXPECT_EQ(pointer.changes[0].buttons, 1);
    EXPECT_EQ(pointer.changes[0].x, 138);
    EXPECT_EQ(pointer.changes[0].y, 106);
    EXPECT_EQ(pointer.changes[1].buttons, 0);
    takePadPress(pad, keys, pointer);
    EXPECT_EQ(takeKey(keys), std::string(1, 27));
    // Read where it is read: the same press on the board is a key.
    pad.focus = F::Board;
    pad.presses = {B::A, B::Right};
    takePadPress(pad, keys, pointer);
    takePadPress(pad, keys, pointer);  // waits: a key is still unread
    EXPECT_EQ(pad.presses.size(), 1u);
    EXPECT_EQ(takeKey(keys), " ");
    takePadPress(pad, keys, pointer);
    EXPECT_EQ(takeKey(keys), "L");
    // Places offered anew: the first step goes to the first of them, also
    // from another of them.
    pad.focus = F::Dialog;
    offerPlaces(pad, {{138, 106}, {138, 122}, {138, 138}});
    pointerMoved(pointer, 138, 122);
    pad.presses = {B::Down, B::Down};
    takePadPress(pad, keys, pointer);
    EXPECT_EQ(mouseY(), 106);
    pointerMoved(pointer, 138, 106);
    takePadPress(pad, keys, pointer);
    EXPECT_EQ(mouseY(), 122);
}

}  // namespace
}  // namespace platform
