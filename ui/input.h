// Mouse and keyboard, polled: the mouse operations, the key read and the
// four waiting idioms the screens and dialogs build their loops from.
#pragma once

#include <string>

#include "platform/key_queue.h"
#include "platform/platform.h"

namespace vorendal {

// The mouse module.
int mouseInit();                 // 0 when there is no mouse
void mouseShow();
void mouseHide();
int mouseQuery(int what);        // 1 x, 2 y, anything else the buttons
void mouseSetPosition(int x, int y);

std::string readKey();           // "" / one character / character 0 + scan code
// Closing the window reads as Escape, so that whatever is open (a
// pull-down, a dialog) closes or cancels as it would on Escape; it also
// leaves a request that the screen loop (runScreen) takes once and hands
// to the screen as its close. True once per close.
bool takeCloseRequest();
bool closeRequestPending();

// The keys' names (platform/key_queue.h), as the screens spell them.
using platform::kUp, platform::kDown, platform::kLeft, platform::kRight;
using platform::kEnter, platform::kEscape, platform::kBackspace, platform::kCtrlC;

// Until no button is held and no key waits; waiting keys are dropped.
void waitQuiet();
// The next key, or "" as soon as a button is down. While a close of the
// window is pending (even one that waitQuiet dropped), Escape.
std::string waitForInput();
// Until no button is down.
void waitRelease();
// Until a button is down or a key is pressed, or a close of the window
// is pending; the key is dropped.
void waitAnyInput();

// A pass of a polling loop found nothing to do: lets the machine rest a
// moment unless the loop still has work of its own.
void idlePass(bool workPending);
// Shows the screen as it is and waits for the next display refresh.
void showStep();

// What the player is asked for from now to the end of the scope, told
// to the machine for a game controller (platform::inputFocus); what was
// asked for before comes back at the end.
struct InputFocusScope {
    explicit InputFocusScope(platform::InputFocus focus);
    ~InputFocusScope();
    InputFocusScope(const InputFocusScope&) = delete;
    InputFocusScope& operator=(const InputFocusScope&) = delete;

    platform::InputFocus back;
};

// True when the session is ending and every loop has to leave.
bool sessionEnding();

}  // namespace vorendal
