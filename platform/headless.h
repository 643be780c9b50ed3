// Script controls of the headless platform, for tests.
//
// A test queues steps; the game takes them one at a time as a player
// would act: the next step is released whenever a polling loop of the
// game idles (platform::idle) and the input it was given before has been
// read. Keys and mouse changes then wait in their queues until the game
// reads them. When the script has run out and the game idles again, the
// session ends: platform::stopping() turns true and every loop leaves.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/pad.h"

namespace headless {

// Empties the script and the queues; clock at `time`, pointer at (0,0),
// no button down, mouse and display present, frame all 0.
void reset(double time = 43200.0);

// Machine set-up, before the game starts.
void setDisplayAvailable(bool available);
void setMousePresent(bool present);

// Script steps.
void key(const std::string& k);           // one key as readKey returns it
void type(const std::string& text);       // one key per character
void arrow(char scanCode);                // 'H' up, 'P' down, 'K' left, 'M' right
// Presses of a game controller's buttons, each read where the game next
// reads its keys, as the window reads them.
void pad(std::initializer_list<platform::PadButton> buttons);
void move(int x, int y);
void press(int x, int y, int buttons = 1);
void release(int x, int y);
void click(int x, int y, int buttons = 1);  // move, press, release
void drag(int x1, int y1, int x2, int y2);  // press at one point, release at another
void advance(double seconds);             // the clock moves on
void setTime(double seconds);             // the clock jumps
void call(std::function<void()> step);    // runs when the game next idles
void settle();                            // waits until the game idles with no work left
void closeWindow();                       // the player closes the window
void stopWhenIdle();                      // ends the session at the next idle

// What the game did.
double now();
int beepCount();
int presentCount();
platform::InputFocus focus();              // as the game last said
std::string said();                        // the last text for a screen reader
std::vector<std::string> saidAll();        // every one since the reset, oldest first
std::string typed();                       // a text entry's prompt, "|", its text
std::vector<platform::Place> places();     // offered to a controller now
bool pointerIsVisible();
bool scriptDone();
int stepsLeft();                          // script steps not yet taken
long idleCount();

}  // namespace headless
