// The machine as the game sees it: a 640 x 480 frame of palette indices,
// a mouse, a keyboard read without waiting, the time of day and a beep.
// Three implementations link against these declarations: the window for
// play (sdl.cpp with sdl_video.cpp, sdl_input.cpp and sdl_audio.cpp), the
// page for the browser (web.cpp) and headless.cpp for tests. Nothing
// outside platform/ knows which one runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The picture on the screen. The game writes pixels and palette directly;
// whoever writes sets `changed` so that the layer presents it.
struct Frame {
    uint8_t pixels[kHeight][kWidth];  // palette index 0..15, [y][x]
    uint8_t palette[16][3];           // red, green, blue, 0..63 each
    bool changed;
};
Frame& frame();

// A palette level of 0..63 as the 0..255 of a modern screen, rounded.
constexpr uint8_t screenLevel(int level) { return static_cast<uint8_t>(((level & 63) * 255 + 31) / 63); }

// Opens the window (or the headless stand-in). False when there is no
// display the game can use.
bool openDisplay();
void closeDisplay();

// Mouse service. Positions are frame coordinates, always within
// 0..639 and 0..479. Buttons: bit 0 left, bit 1 right, bit 2 middle.
// A press and its release are each seen by at least one read of the
// buttons, however quickly they follow each other; while a reported
// change is still followed by others, the position read is the one that
// change happened at.
bool mousePresent();
int mouseButtons();
int mouseX();
int mouseY();
void setMousePosition(int x, int y);
// The hide counter of the pointer: 0 shows it.
void pointerShow();
void pointerHide();
bool pointerVisible();

// One key without waiting: "" when none is waiting, one character for an
// ordinary key, character 0 and a scan code for an extended key.
// Closing the window arrives as kCloseKey, in its place among the keys.
std::string readKey();
inline const std::string kCloseKey{'\0', '\xff'};

// Set while the game asks for typed text, cleared when it no longer does:
// a page brings up the on-screen keyboard. Nothing elsewhere.
void textWanted(bool wanted);
// While text is wanted: what the game asks and what is typed so far, for
// a screen reader; a page gives them to its editable element as its label
// and value. Nothing elsewhere.
void textTyped(std::string_view prompt, std::string_view text);

// What the player is asked for now, for a game controller, whose few
// buttons stand for other keys on the board than in a dialog: the board
// of the game screen, another screen's own loop (the main menu), or
// anything it opened (a dialog, a pull-down, the help); the editor's
// board, whose cursor has keys of its own; a dialog whose buttons a frame
// steps among; the title, where any key goes on. Set by the loops, read
// by nothing but the controller (and a page's touch controls).
enum class InputFocus { Board, Screen, Dialog, Editor, Buttons, Title };
void inputFocus(InputFocus focus);
// On the game's board: whether Left would undo and Right redo now. A page
// shows its touch controls for them only then; nothing elsewhere.
void historyKeys(bool undo, bool redo);
// The places a press chooses from now (a pull-down's items and the menu
// titles), each by its centre, for a controller that moves the pointer
// from one to the next; none when the list is empty.
struct Place {
    int x;
    int y;
};
void choicePlaces(const std::vector<Place>& places);

// What the screen now says, for a screen reader: a page's live region
// reads it out. Nothing elsewhere.
void announce(std::string_view text);

// Local time of day in seconds since midnight, with sub-second resolution.
double timeOfDay();

void beep();

// A message the program ends with, on standard output; on Windows also in
// a message box, waited for, since a windowed program started from the
// desktop has no console to print in.
void fatalMessage(std::string_view text);

// Called by a polling loop whose pass found nothing to do. Presents a
// changed frame when one is due and, unless the loop still has work of
// its own (workPending), waits a few milliseconds or until the next input.
void idle(bool workPending);
// The time of day (as timeOfDay gives it) at which the screen next changes
// by time alone, such as the game's clock: the next idle pass that waits
// does not wait beyond it. A page sleeps until input otherwise; the other
// machines wake often enough anyway.
void nextChangeAt(double time);
// Shows the frame as it is now and waits for the next display refresh:
// for step-by-step animations such as undoing all moves.
void paceFrame();
// Shows the frame as it is now, without reading input: for a word on the
// screen before a wait that reads none. A page, which shows its canvas
// only between the program's steps, waits for the next display refresh.
void presentNow();

// True when the session has to end at once (the headless script has run
// out, or the process was told to terminate). Every loop then leaves.
bool stopping();

}  // namespace platform
