// The machine without a window: a scripted player, a clock the test moves
// and a frame the test reads.
#include "platform/headless.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/pointer.h"
#include "platform/pointer_hide.h"

namespace {

enum class StepKind { Keys, Pad, Move, Buttons, Advance, SetTime, Call, Settle, Close, Stop };

// One struct serves every kind, and releaseStep reads just the fields its kind uses. The seconds
// are an amount to add for Advance but a time of day for SetTime.
struct Step {
    StepKind kind;
    std::deque<std::string> keys;
    std::deque<platform::ButtonChange> transitions;
    std::deque<platform::PadButton> pad;
    int x = 0;
    int y = 0;
    double seconds = 0;
    std::function<void()> call;
};

struct Machine {
    platform::Frame frame{};
    bool displayAvailable = true;
    bool mousePresent = true;
    bool displayOpen = false;
    // Noon, in seconds since midnight. The clock stands still unless a step or a reset changes it,
    // which keeps timed behaviour repeatable.
    double clock = 43200.0;

    // Every change of the script is queued, one the same as the last too.
    platform::Pointer pointer;
    platform::KeyQueue keys;
    platform::PointerHide pointerHide;
    platform::PadInput pad;
    std::vector<std::string> said;  // what the screen said for a screen reader, in order
    std::string typed;  // the prompt and text of a text entry, "|" between

    std::deque<Step> script;
    int streak = 0;  // idles in a row with unread input
    bool stopping = false;
    int beeps = 0;
    int presents = 0;
    long idles = 0;
};

Machine& machine() {
    static Machine m;
    return m;
}

void pushStep(Step s) { machine().script.push_back(std::move(s)); }

Step makeStep(StepKind k) {
    Step s;
    s.kind = k;
    return s;
}

// Counts a frame only if it was marked as changed, then clears the mark, so repeated calls without
// drawing add nothing.
void present() {
    Machine& m = machine();
    if (m.frame.changed) {
        m.frame.changed = false;
        ++m.presents;
    }
}

// Hands the next step of the script to the game.
void releaseStep(bool workPending) {
    // At most one step goes out per call, which leaves the game a pass to react between steps.
    Machine& m = machine();
    bool unread = keyWaiting(m.keys) || !m.pointer.changes.empty() || !m.pad.presses.empty();
    if (unread) {
        // The game has input it has not read yet; give it a few passes
        // before the player goes on regardless.
        if (++m.streak < 4) return;
    }
    // Reached at once when all input has been read, or on the fourth pass in a row with some
    // unread. The count then starts over for the next step.
    m.streak = 0;
    if (m.script.empty()) {
        // An empty script ends the run only when the game has neither input to read nor work to
        // finish.
        if (!unread && !workPending) m.stopping = true;
        return;
    }
    Step& s = m.script.front();
    // Left at the front of the script, so it is tried again on each pass until no work is pending.
    if (s.kind == StepKind::Settle && workPending) return;
    // Taken out of the script before it runs: a Call step may add steps or reset the machine, and
    // a reference into the queue might not outlive that.
    Step step = std::move(s);
    m.script.pop_front();
    switch (step.kind) {
        case StepKind::Keys:
            for (auto& k : step.keys) pushKey(m.keys, k);
            break;
        case StepKind::Pad:
            for (auto b : step.pad) m.pad.presses.push_back(b);
            break;
        case StepKind::Move:
            pointerMoved(m.pointer, step.x, step.y);
            break;
        case StepKind::Buttons:
            // Each change is queued with its own place, while the pointer itself ends at the place
            // of the last one.
            for (auto& t : step.transitions) {
                m.pointer.changes.push_back(t);
                pointerMoved(m.pointer, t.x, t.y);
            }
            break;
        case StepKind::Advance:
            m.clock += step.seconds;
            break;
        case StepKind::SetTime:
            m.clock = step.seconds;
            break;
        case StepKind::Call:
            step.call();
            break;
        case StepKind::Settle:
            break;
        case StepKind::Close:
            // Closing travels through the key queue, behind the keys sent before it.
            pushKey(m.keys, platform::kCloseKey);
            break;
        case StepKind::Stop:
            m.stopping = true;
            break;
    }
}

int clampX(int x) { return x < 0 ? 0 : (x > platform::kWidth - 1 ? platform::kWidth - 1 : x); }
int clampY(int y) { return y < 0 ? 0 : (y > platform::kHeight - 1 ? platform::kHeight - 1 : y); }

}  // namespace

namespace platform {

Frame& frame() { return machine().frame; }

bool openDisplay() {
    Machine& m = machine();
    m.displayOpen = m.displayAvailable;
    return m.displayOpen;
}

void closeDisplay() { machine().displayOpen = false; }

bool mousePresent() { return machine().mousePresent; }

int mouseButtons() {
    Machine& m = machine();
    // Asking for the buttons while changes wait counts as reading input, so the script holds back
    // afresh.
    if (!m.pointer.changes.empty()) m.streak = 0;
    return readButtons(m.pointer);
}

int mouseX() {
    Machine& m = machine();
    return clampX(readX(m.pointer));
}

int mouseY() {
    Machine& m = machine();
    return clampY(readY(m.pointer));
}

void setMousePosition(int x, int y) {
    // A place off the screen is ignored, not clamped as the readings of mouseX and mouseY are.
    if (x < 0 || x > kWidth - 1 || y < 0 || y > kHeight - 1) return;
    pointerMoved(machine().pointer, x, y);
}

// The clock runs in seconds and is passed on here in thousandths.
void pointerShow() { showPointer(machine().pointerHide, machine().clock * 1000); }

void pointerHide() { hidePointer(machine().pointerHide, machine().clock * 1000); }

bool pointerVisible() { return pointerWanted(machine().pointerHide); }

std::string readKey() {
    Machine& m = machine();
    // The pad goes first, so a key that its press puts in the queue can be returned by this same
    // call.
    if (!m.pad.presses.empty()) {
        m.streak = 0;
        takePadPress(m.pad, m.keys, m.pointer);
    }
    if (!keyWaiting(m.keys)) return "";
    m.streak = 0;
    return takeKey(m.keys);
}


double timeOfDay() { return machine().clock; }

void beep() { ++machine().beeps; }

void textWanted(bool) {}

void textTyped(std::string_view prompt, std::string_view text) {
    // Replaces the entry before it, so only the latest prompt and text can be read back.
    machine().typed = std::string(prompt) + "|" + std::string(text);
}

void inputFocus(InputFocus focus) { machine().pad.focus = focus; }

void historyKeys(bool, bool) {}

void choicePlaces(const std::vector<Place>& places) { offerPlaces(machine().pad, places); }

void announce(std::string_view text) { machine().said.emplace_back(text); }

void fatalMessage(std::string_view text) {
    // The length is passed along because a string_view need not end in a null character.
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

void idle(bool workPending) {
    Machine& m = machine();
    ++m.idles;
    // The frame drawn in answer to the last step is presented before the next step changes
    // anything.
    present();
    if (!m.stopping) releaseStep(workPending);
}

void nextChangeAt(double) {}

void paceFrame() {
    // The player may act while a step-by-step run is shown.
    present();
    // Passing true says work is pending: a Settle step stays where it is and an empty script does
    // not end the run.
    if (!machine().stopping) releaseStep(true);
}

// Shows the frame without letting the script move on.
void presentNow() { present(); }

bool stopping() { return machine().stopping; }

}  // namespace platform

namespace headless {

void reset(double time) {
    Machine& m = machine();
    // Everything goes back to its default, including the script, the counters and the display and
    // mouse flags, so those flags are set after a reset.
    m = Machine{};
    m.clock = time;
}

// Takes effect at once, not as a step of the script; the same holds for the mouse.
void setDisplayAvailable(bool available) { machine().displayAvailable = available; }
void setMousePresent(bool present) { machine().mousePresent = present; }

// The whole string is one key, so a code of several characters stays together.
void key(const std::string& k) {
    Step s = makeStep(StepKind::Keys);
    s.keys.push_back(k);
    pushStep(std::move(s));
}

void type(const std::string& text) {
    Step s = makeStep(StepKind::Keys);
    // One key per character, all in a single step, so the game finds the entire text queued at
    // once.
    for (char c : text) s.keys.push_back(std::string(1, c));
    pushStep(std::move(s));
}

void arrow(char scanCode) { key(platform::extendedKey(scanCode)); }

void pad(std::initializer_list<platform::PadButton> buttons) {
    Step s = makeStep(StepKind::Pad);
    s.pad.assign(buttons.begin(), buttons.end());
    pushStep(std::move(s));
}

void move(int x, int y) {
    Step s = makeStep(StepKind::Move);
    s.x = x;
    s.y = y;
    pushStep(std::move(s));
}

// The buttons stay down until a later step releases them, so steps in between happen with them
// held.
void press(int x, int y, int buttons) {
    Step s = makeStep(StepKind::Buttons);
    s.transitions.push_back({buttons, x, y});
    pushStep(std::move(s));
}

void release(int x, int y) {
    Step s = makeStep(StepKind::Buttons);
    s.transitions.push_back({0, x, y});
    pushStep(std::move(s));
}

// Press and release share one step; no other step can come between them.
void click(int x, int y, int buttons) {
    Step s = makeStep(StepKind::Buttons);
    s.transitions.push_back({buttons, x, y});
    s.transitions.push_back({0, x, y});
    pushStep(std::move(s));
}

void drag(int x1, int y1, int x2, int y2) {
    Step s = makeStep(StepKind::Buttons);
    s.transitions.push_back({1, x1, y1});
    s.transitions.push_back({0, x2, y2});
    pushStep(std::move(s));
}

// Nothing moves when this is called: the clock changes once the script reaches the step.
void advance(double seconds) {
    Step s = makeStep(StepKind::Advance);
    s.seconds = seconds;
    pushStep(std::move(s));
}

void setTime(double seconds) {
    Step s = makeStep(StepKind::SetTime);
    s.seconds = seconds;
    pushStep(std::move(s));
}

// Runs inside the game's own idle or paceFrame call, which lets a test look at the state
// mid-script. Steps it adds go to the end of the script.
void call(std::function<void()> step) {
    Step s = makeStep(StepKind::Call);
    s.call = std::move(step);
    pushStep(std::move(s));
}

void settle() { pushStep(makeStep(StepKind::Settle)); }
void closeWindow() { pushStep(makeStep(StepKind::Close)); }
// The stop takes its turn like other steps and does not wait for pending work; a settle before it
// does that.
void stopWhenIdle() { pushStep(makeStep(StepKind::Stop)); }

double now() { return machine().clock; }
int beepCount() { return machine().beeps; }
int presentCount() { return machine().presents; }
platform::InputFocus focus() { return machine().pad.focus; }
// Only the latest announcement, or an empty string when there has been none.
std::string said() { return machine().said.empty() ? "" : machine().said.back(); }

std::vector<std::string> saidAll() { return machine().said; }
std::string typed() { return machine().typed; }
std::vector<platform::Place> places() { return machine().pad.places; }
bool pointerIsVisible() { return platform::pointerWanted(machine().pointerHide); }
// True as soon as the last step is taken out, even if the game has not yet read the input it
// brought.
bool scriptDone() { return machine().script.empty(); }
int stepsLeft() { return static_cast<int>(machine().script.size()); }
long idleCount() { return machine().idles; }

}  // namespace headless
