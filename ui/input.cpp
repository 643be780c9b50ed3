#include "ui/input.h"

#include "platform/platform.h"

namespace vorendal {

int mouseInit() {
    if (!platform::mousePresent()) return 0;
    // The pointer is confined to the frame by the platform; show it and
    // read it once.
    platform::pointerShow();
    platform::mouseButtons();
    return 3;
}

void mouseShow() { platform::pointerShow(); }
void mouseHide() { platform::pointerHide(); }

int mouseQuery(int what) {
    if (what == 1) return platform::mouseX();
    if (what == 2) return platform::mouseY();
    return platform::mouseButtons();
}

void mouseSetPosition(int x, int y) { platform::setMousePosition(x, y); }

namespace {
// The one window's close, read as Escape by whichever screen reads keys
// and kept until the dispatcher takes it: one window, one flag.
bool closePending = false;
}

std::string readKey() {
    std::string k = platform::readKey();
    if (k == platform::kCloseKey) {
        closePending = true;
        return std::string(1, kEscape);
    }
    return k;
}

bool closeRequestPending() { return closePending; }

bool takeCloseRequest() {
    const bool r = closePending;
    closePending = false;
    return r;
}

namespace {
// What the one player is asked for now, as last told to the machine.
platform::InputFocus focusNow = platform::InputFocus::Dialog;
}

InputFocusScope::InputFocusScope(platform::InputFocus focus) : back(focusNow) {
    focusNow = focus;
    platform::inputFocus(focus);
}

InputFocusScope::~InputFocusScope() {
    focusNow = back;
    platform::inputFocus(back);
}

bool sessionEnding() { return platform::stopping(); }

void idlePass(bool workPending) { platform::idle(workPending); }

void showStep() { platform::paceFrame(); }

void waitQuiet() {
    while (!sessionEnding()) {
        int b = mouseQuery(0);
        std::string k = readKey();
        if (b == 0 && k.empty()) return;
        idlePass(false);
    }
}

std::string waitForInput() {
    std::string answer;
    while (!sessionEnding()) {
        if (mouseQuery(0) != 0 || !answer.empty()) return answer;
        // A close that an earlier wait dropped still cancels.
        if (closePending) return std::string(1, kEscape);
        answer = readKey();
        if (answer.empty()) idlePass(false);
    }
    return answer;
}

void waitRelease() {
    while (!sessionEnding() && mouseQuery(0) != 0) idlePass(false);
}

void waitAnyInput() {
    while (!sessionEnding()) {
        int b = mouseQuery(0);
        std::string k = readKey();
        if (b != 0 || !k.empty() || closePending) return;
        idlePass(false);
    }
}

}  // namespace vorendal
