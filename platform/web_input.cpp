// The page's input: the pointer on the canvas, the keys (their
// translation in web_keys.cpp), the typing of a name, game controllers,
// and a touch screen's own controls shown where their keys act.
#include "platform/cp437.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/touch_controls.h"
#include "platform/web_host.h"
#include "platform/web_keys.h"

#include <emscripten.h>

#include <string>
#include <utility>

// ---- The page's side (web_input.js) ----

extern "C" {
// The prompt and the text typed so far (UTF-8 at each, of the lengths
// given) as the label and value of the editable element.
void webTextTyped(const char* prompt, int promptLength, const char* text, int textLength);
// Reads the page's game controllers while any is connected.
void webWatchGamepads();
// On a touch screen, the page's own buttons for keys, beside the frame:
// the list at `list` of length bytes, a line "LABEL\tKEY\tACTS_IN\tNEEDS"
// each (platform/touch_controls.h).
void webControlsOpen(const char* list, int length);
// Shows the page's buttons that act where the player now is (a
// TouchPlace) and, on the board, with what history (bit 0 Left undoes,
// bit 1 Right redoes).
void webFocus(int focus, int history);
void webCursor(int shown);
// Focuses the page's editable element while the game asks for text.
void webTextWanted(int wanted);
}

namespace platform::web {

void openInput() {
    Page& s = page();
    resetPointer(s.pointer, s.pointer.liveX, s.pointer.liveY);
    s.keys = platform::KeyQueue{};
    s.pointerHide = platform::PointerHide{};
    s.pad.presses.clear();
    webWatchGamepads();
    std::string controls;
    for (const TouchControl& c : kTouchControls)
        controls += std::string(c.label) + '\t' + std::string(c.webKey) + '\t' + std::to_string(c.actsIn) + '\t' +
                    std::to_string(c.needs) + '\n';
    webControlsOpen(controls.data(), static_cast<int>(controls.size()));
    s.focusShown = -1;
}

void applyPointer(double now, bool settled) {
    Page& s = page();
    if (pointerChangeDue(s.pointerHide, now, settled)) webCursor(s.pointerHide.shown ? 1 : 0);
    if (s.padArrow && s.padArrowShown != s.pointerHide.shown) s.repaintAll = true;
}

void showFocus() {
    Page& s = page();
    // Where the loop rests, not the passing focus of a handler at work;
    // the page's buttons act alike in the editor and on another screen,
    // in a dialog with its frame and in any other.
    const InputFocus f = s.pad.focus;
    const TouchPlace place = f == InputFocus::Board                               ? TouchPlace::Board
                             : f == InputFocus::Screen || f == InputFocus::Editor ? TouchPlace::Screen
                             : f == InputFocus::Title                             ? TouchPlace::Title
                                                                                  : TouchPlace::Dialog;
    const int focus = static_cast<int>(place);
    if ((focus | s.historyKeys << 2) != s.focusShown) {
        s.focusShown = focus | s.historyKeys << 2;
        webFocus(focus, s.historyKeys);
    }
}

}  // namespace platform::web

using platform::web::kKeyNameSize;
using platform::web::Page;
using platform::web::page;

// ---- Called by the page ----

extern "C" {

EMSCRIPTEN_KEEPALIVE void webPointerEvent(int buttons, int x, int y) {
    Page& s = page();
    s.lastActivity = emscripten_get_now();
    buttonsChanged(s.pointer, buttons & 7, x, y);
    if (s.padArrow) {
        s.padArrow = false;
        s.repaintAll = true;
    }
}

EMSCRIPTEN_KEEPALIVE char* webKeyName() { return page().keyName; }

// A button of a game controller (the standard layout's index) went
// down: 1 when it is one the game reads.
EMSCRIPTEN_KEEPALIVE int webPadButton(int index) {
    Page& s = page();
    const auto b = platform::standardGamepadButton(index);
    if (!b) return 0;
    s.lastActivity = emscripten_get_now();
    s.pad.presses.push_back(*b);
    return 1;
}

// The left stick of the first controller is at (x, y), -32767..32767,
// down positive: 1 when that pushed it a new way.
EMSCRIPTEN_KEEPALIVE int webPadStick(int x, int y) {
    Page& s = page();
    int pushed = 0;
    for (int axis = 0; axis < 2; ++axis)
        if (auto b = platform::stickMoved(s.pad.stick, axis, axis == 0 ? x : y)) {
            s.pad.presses.push_back(*b);
            pushed = 1;
        }
    if (pushed) s.lastActivity = emscripten_get_now();
    return pushed;
}

// Bit 0: the browser's own action is stopped; bit 1: full screen switches.
EMSCRIPTEN_KEEPALIVE int webKeyEvent(int mods) {
    Page& s = page();
    s.keyName[kKeyNameSize - 1] = '\0';
    s.lastActivity = emscripten_get_now();
    platform::WebModifiers m;
    m.ctrl = mods & 1;
    m.alt = mods & 2;
    m.shift = mods & 4;
    m.altGraph = mods & 8;
    m.meta = mods & 16;
    platform::WebKey k = platform::translateWebKey(s.keyName, m, s.textWanted);
    if (!k.key.empty()) pushKey(s.keys, std::move(k.key));
    return (k.handled ? 1 : 0) | (k.fullScreen ? 2 : 0);
}

}  // extern "C"

namespace platform {

bool mousePresent() { return true; }

int mouseButtons() {
    web::poll();
    return readButtons(page().pointer);
}

int mouseX() { return readX(page().pointer); }
int mouseY() { return readY(page().pointer); }

// A page cannot move the pointer; the game sees the position it set
// until the pointer next moves.
void setMousePosition(int x, int y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    pointerMoved(page().pointer, x, y);
}

void pointerShow() { showPointer(page().pointerHide, emscripten_get_now()); }

void pointerHide() { hidePointer(page().pointerHide, emscripten_get_now()); }

bool pointerVisible() { return pointerWanted(page().pointerHide); }

std::string readKey() {
    web::poll();
    Page& s = page();
    const int x = s.pointer.liveX, y = s.pointer.liveY;
    takePadPress(s.pad, s.keys, s.pointer);
    if (s.pointer.liveX != x || s.pointer.liveY != y) {
        s.padArrow = true;
        s.padArrowX = s.pointer.liveX;
        s.padArrowY = s.pointer.liveY;
        s.repaintAll = true;
    }
    return takeKey(s.keys);
}

void textWanted(bool wanted) {
    page().textWanted = wanted;
    if (page().open) webTextWanted(wanted ? 1 : 0);
}

void textTyped(std::string_view prompt, std::string_view text) {
    if (!page().open) return;
    const std::string asked = utf8Of437(prompt), typed = utf8Of437(text);
    webTextTyped(asked.data(), static_cast<int>(asked.size()), typed.data(), static_cast<int>(typed.size()));
}

void inputFocus(InputFocus focus) { page().pad.focus = focus; }

void historyKeys(bool undo, bool redo) { page().historyKeys = (undo ? 1 : 0) | (redo ? 2 : 0); }

void choicePlaces(const std::vector<Place>& places) { offerPlaces(page().pad, places); }

}  // namespace platform
