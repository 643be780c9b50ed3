// The desktop window's input: SDL2's events turned into the state the
// game polls (button changes and keys in queues), the pointer's hide
// counter and the keys; game controllers, through SDL's game controller
// API, as keys and clicks (pad.h).
#include "platform/key_queue.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/pointer.h"
#include "platform/pointer_hide.h"
#include "platform/sdl_host.h"
#include "platform/sdl_keys.h"

#include <SDL.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using platform::sdl::Clock;

// Events are fetched from the system at most this often from the busy
// reads of buttons and keys; idle() always fetches.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);

struct Input {
    platform::Pointer pointer;
    platform::PointerHide pointerHide;
    platform::KeyQueue keys;
    platform::KeyTranslation keyTranslation;
    platform::PadInput pad;
    // The key is the instance id, which removal events carry; the index in an added event is only
    // good for opening the device.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;  // by instance

    // Moved on by pump(), by startInput() and by a wait that ran out; pumpDue() measures from it.
    Clock::time_point lastPump{};
    Clock::time_point lastActivity{};  // last input
};

// One instance for the whole program, built on the first call. resetInput() renews only part of
// it, so the key translation's state outlives a window.
Input& input() {
    static Input in;
    return in;
}

// A time as the pointer's hide counter takes it.
double millisecondsOf(Clock::time_point t) {
    // The steady clock's epoch is arbitrary, so only differences between two such values mean
    // something. Show, hide and applyPointer() must all use this same clock.
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// ---- Keys ----

void onKeyDown(const SDL_KeyboardEvent& e) {
    Input& s = input();
    // Runs for every key pressed, even one that gives no key here: it also notes in keyTranslation
    // what onText() needs for the text event that follows.
    platform::KeyPress k = platform::translateKeyDown(s.keyTranslation, e.keysym.sym,
                                                      e.keysym.scancode, e.keysym.mod, e.repeat);
    if (k.fullScreen) platform::sdl::toggleFullScreen();
    if (!k.key.empty()) pushKey(s.keys, std::move(k.key));
}

void onText(const char* text) {
    Input& s = input();
    // One text event can give several keys, or none when it only echoes a Ctrl+letter already
    // queued by onKeyDown().
    for (std::string& k : platform::translateText(s.keyTranslation, text))
        pushKey(s.keys, std::move(k));
}

// ---- Game controllers ----

// Every controller plugged in is taken, at start or later; one pulled
// out is let go, nothing else changes.
void controllerAdded(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    auto& slot = input().controllers[id];
    // A new id starts with a null slot. An older, different handle is closed before it is
    // overwritten; the same handle must stay open, since it is the one kept.
    if (slot && slot != c) SDL_GameControllerClose(slot);
    slot = c;
}

void controllerRemoved(SDL_JoystickID id) {
    auto& all = input().controllers;
    auto it = all.find(id);
    // A controller that could not be opened was never entered, so its removal finds nothing to
    // close.
    if (it == all.end()) return;
    SDL_GameControllerClose(it->second);
    all.erase(it);
}

// Buttons without a counterpart, such as the stick clicks, give nullopt, and handle() drops them.
std::optional<platform::PadButton> padButtonOf(Uint8 button) {
    using platform::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
        default: return std::nullopt;
    }
}

// Only queued here; readKey() hands the presses to takePadPress().
void padPressed(platform::PadButton b) { input().pad.presses.push_back(b); }

// ---- Events ----

int buttonBit(Uint8 button) {
    // One bit each, so that buttons held together combine: left and middle give 5. Any other
    // button is 0, which handle() skips.
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// Closing reaches the game as a key like any other; the window itself stays open until
// destroyWindow().
void requestClose() { pushKey(input().keys, platform::kCloseKey); }

void handle(const SDL_Event& e) {
    using namespace platform::sdl;
    Input& s = input();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // frameX() and frameY() clamp, so a pointer in the black border counts as being on the
            // frame's nearest edge pixel.
            pointerMoved(s.pointer, frameX(e.motion.x), frameY(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = buttonBit(e.button.button);
            if (!bit) break;
            // The event names one button but the queue takes the whole state, so the bit is set or
            // cleared in what is already queued. From 1 (left), right down gives 3, and left up
            // then gives 2.
            const int queued = queuedButtons(s.pointer);
            const int b = e.type == SDL_MOUSEBUTTONDOWN ? (queued | bit) : (queued & ~bit);
            buttonsChanged(s.pointer, b, frameX(e.button.x), frameY(e.button.y));
            break;
        }
        case SDL_KEYDOWN:
            onKeyDown(e.key);
            break;
        case SDL_TEXTINPUT:
            onText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    requestClose();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Lays out the frame at once, so that pointer events later in the same batch
                    // are mapped with the new scale and offsets.
                    windowResized();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Only marks the picture as lost; presentIfDue() at the end of pump() puts it
                    // back.
                    windowExposed();
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    readRefreshRate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_QUIT:  // asked by the system, not by the window
            requestClose();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            controllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (auto b = padButtonOf(e.cbutton.button)) padPressed(*b);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                const int axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
                // Axis 0 is across, 1 is up and down. A motion counts only when stickMoved()
                // returns a button, which then goes the way of the pad's own buttons.
                if (auto b = platform::stickMoved(s.pad.stick, axis, e.caxis.value)) padPressed(*b);
            }
            break;
        default:
            break;
    }
}

// The cheap pump of the busy reads.
void poll() {
    if (!platform::sdl::windowOpen()) return;
    auto now = Clock::now();
    if (platform::sdl::pumpDue(now)) platform::sdl::pump(now);
}

}  // namespace

namespace platform::sdl {

void resetInput() {
    Input& s = input();
    s.keys = KeyQueue{};
    s.pointerHide = PointerHide{};
    s.pad.presses.clear();
    s.controllers.clear();  // closed with SDL, if it was ever open
    // The controllers already plugged in come as events of their own.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Brings SDL's cursor in line with the fresh hide counter above.
    SDL_ShowCursor(SDL_ENABLE);
    // Typed characters come only as text events, as translateKeyDown() gives no key for them;
    // without this they would be lost.
    SDL_StartTextInput();
}

void startInput(Clock::time_point now) {
    Input& s = input();
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    // Goes by the window's current layout, so the window must have its surface and size before
    // this runs.
    resetPointer(s.pointer, frameX(wx), frameY(wy));
    s.lastPump = now;
}

bool pumpDue(Clock::time_point now) { return now - input().lastPump >= kPumpInterval; }

// Events come first, then pointer and frame, so that a resize or a lost picture in this batch is
// already dealt with when the frame is presented.
void pump(Clock::time_point now) {
    Input& s = input();
    s.lastPump = now;
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        handle(e);
        any = true;
    }
    if (any) s.lastActivity = now;
    applyPointer(now, false);
    presentIfDue(now);
}

void applyPointer(Clock::time_point now, bool settled) {
    Input& s = input();
    // The game's show and hide calls change only the counter; the system's cursor follows here,
    // once the change is due.
    if (pointerChangeDue(s.pointerHide, millisecondsOf(now), settled))
        SDL_ShowCursor(s.pointerHide.shown ? SDL_ENABLE : SDL_DISABLE);
}

Clock::time_point lastInput() { return input().lastActivity; }

void waitForEvent(int ms) {
    // Leaves the event that ends the wait in the queue for the next pump.
    // A wait that ran out has fetched events itself: nothing to pump yet.
    if (!SDL_WaitEventTimeout(nullptr, ms)) input().lastPump = Clock::now();
}

}  // namespace platform::sdl

namespace platform {

bool mousePresent() { return true; }

int mouseButtons() {
    poll();
    return readButtons(input().pointer);
}

// No poll here: read after mouseButtons(), the position cannot be changed by events fetched in
// between.
int mouseX() { return readX(input().pointer); }
int mouseY() { return readY(input().pointer); }

void setMousePosition(int x, int y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    if (!sdl::warpPointer(x, y)) return;
    // Noted at once, because SDL's own motion event is handled only at a later pump and mouseX()
    // may be asked before that.
    pointerMoved(input().pointer, x, y);
}

void pointerShow() { showPointer(input().pointerHide, millisecondsOf(Clock::now())); }

void pointerHide() { hidePointer(input().pointerHide, millisecondsOf(Clock::now())); }

// What the game asked for, which the cursor on screen may not show yet.
bool pointerVisible() { return pointerWanted(input().pointerHide); }

std::string readKey() {
    poll();
    Input& s = input();
    // Before takeKey(), so that a press that turns into a key can be returned by this same call.
    // It may become a click instead, hence the pointer.
    takePadPress(s.pad, s.keys, s.pointer);
    return takeKey(s.keys);
}

// Nothing to switch: text input stays on from resetInput().
void textWanted(bool) {}

void textTyped(std::string_view, std::string_view) {}

// Kept with the pad for the presses that readKey() translates later.
void inputFocus(InputFocus focus) { input().pad.focus = focus; }

void historyKeys(bool, bool) {}

void choicePlaces(const std::vector<Place>& places) { offerPlaces(input().pad, places); }

}  // namespace platform
