// The machine as a browser page: one canvas, the page's pointer and key
// events, Web Audio for the beep, the browser's storage for the files.
//
// The game polls; the page's events arrive only while it waits, so every
// wait hands control back to the browser (the program is built with
// ASYNCIFY) and wakes on the next input or when its time has run out. The
// frame goes to the canvas through the palette, at most once per display
// refresh; the page scales the canvas to fit the window, with sharp pixels
// from one device pixel a frame pixel up.
#include "platform/platform.h"
#include "platform/cp437.h"
#include "platform/key_queue.h"
#include "platform/local_time.h"
#include "platform/page_fit.h"
#include "platform/pad.h"
#include "platform/pointer.h"
#include "platform/pointer_hide.h"
#include "platform/web.h"
#include "platform/web_keys.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

// An idle pass sleeps until input, or until the screen changes by time
// alone. While a button is held (a loop may repeat what it does) it
// waits this long at most; longer once nothing has happened for a while.
constexpr double kHeldWaitMs = 8;
constexpr double kRestWaitMs = 50;
constexpr double kRestAfterMs = 1000;
// Work that does not wait still gives the page its events this often.
constexpr double kWorkSliceMs = 25;
// Busy reads of buttons and keys do the same, more seldom.
constexpr double kBusySliceMs = 50;
constexpr double kRefreshMs = 1000.0 / 60;
constexpr int kKeyNameSize = 64;


struct Page {
    platform::Frame frame{};
    bool open = false;

    // What the canvas shows, to send only what changed.
    uint8_t shown[platform::kHeight][platform::kWidth] = {};
    uint8_t shownPalette[16][3] = {};
    bool repaintAll = true;
    uint32_t rgba[platform::kHeight][platform::kWidth] = {};  // the canvas's pixels

    double lastPresent = -1e9;
    double lastYield = 0;
    double lastActivity = 0;

    platform::Pointer pointer;

    platform::PointerHide pointerHide;

    platform::KeyQueue keys;
    char keyName[kKeyNameSize] = {};

    platform::PadInput pad;
    int historyKeys = 0;  // bit 0 Left undoes, bit 1 Right redoes
    int focusShown = -1;  // focus | historyKeys << 2, as the page's buttons were last told
    // A page cannot move the pointer: where a controller's step put it, an
    // arrow is drawn over the frame, until the pointer itself moves.
    bool padArrow = false;
    int padArrowX = 0, padArrowY = 0;
    bool padArrowShown = false;  // as last painted

    bool storageOpen = false;
    bool textWanted = false;  // the game reads a typed name

    double changeAt = -1;  // time of day of the next timed change, or -1

    platform::GameKeeper keeper = nullptr;

    // The files brought in, those of one drop, choice or launch together:
    // name, bytes.
    std::deque<std::vector<std::pair<std::string, std::string>>> filesIn;
};

Page& page() {
    static Page p;
    return p;
}

// ---- The page's side (web_library.js) ----

extern "C" {
// Sets up the canvas and the page's event handlers; 0 without a canvas.
int webOpen();
// The prompt and the text typed so far (UTF-8 at each, of the lengths
// given) as the label and value of the editable element.
void webTextTyped(const char* prompt, int promptLength, const char* text, int textLength);
// Reads the page's game controllers while any is connected.
void webWatchGamepads();
// On a touch screen, the page's own buttons for keys, beside the frame.
void webControlsOpen();
// Shows the page's buttons that act where the player now is (0 the
// game's board, 1 another screen, the editor's included, 2 a dialog or a
// menu, 3 the title) and, on the board, with what history (bit 0 Left
// undoes, bit 1 Right redoes).
void webFocus(int focus, int history);
// The rectangle x, y, w, h of the canvas's pixels at rgba onto the canvas.
void webPaint(const void* rgba, int x, int y, int w, int h);
void webCursor(int shown);
// Focuses the page's editable element while the game asks for text.
void webTextWanted(int wanted);
// UTF-8 text to length into the page's live region.
void webAnnounce(const char* text, int length);
void webClose();
// Waits ms milliseconds (without end when below 0), or until the next input.
void webWait(double ms);
// Waits for the next display refresh, or a tenth of a second at most.
void webNextRefresh();
void webBeep();
// Fills the game's directory from the storage and makes it current.
int webOpenStorage();
// One file of the game's directory whole into the storage.
int webStoreFile(const char* name);
// The kept games: this page's own record, bytes text to length (none:
// dropped); the list of the records and the text of one, each for
// webKeptAnswer, their lengths returned; one held by this page (0 when
// another holds it), and one dropped.
void webKeptStore(const void* text, int length);
int webKeptList();
int webKeptRead(const char* id);
void webKeptAnswer(void* to, int size);
int webKeptHold(const char* id);
void webKeptDrop(const char* id);
}

// ---- Presenting ----

// The arrow drawn where a controller put the pointer: '#' black, '.' white.
constexpr int kArrowRows = 11;
constexpr const char* kArrow[kArrowRows] = {
    "#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#..####", "#.#", "##", "#",
};

void present(double now) {
    Page& s = page();
    platform::Frame& f = s.frame;
    f.changed = false;
    s.lastPresent = now;
    if (std::memcmp(f.palette, s.shownPalette, sizeof f.palette) != 0) {
        std::memcpy(s.shownPalette, f.palette, sizeof f.palette);
        s.repaintAll = true;
    }
    uint32_t colour[16];
    for (int i = 0; i < 16; ++i) {
        auto v = [&](int c) { return static_cast<uint32_t>(platform::screenLevel(f.palette[i][c])); };
        colour[i] = v(0) | v(1) << 8 | v(2) << 16 | 0xFF000000u;  // bytes R, G, B, A
    }
    int top = 0, bottom = platform::kHeight - 1, left = 0, right = platform::kWidth - 1;
    if (!s.repaintAll) {
        // The rectangle round every pixel that changed.
        top = platform::kHeight;
        bottom = -1;
        left = platform::kWidth;
        right = -1;
        for (int y = 0; y < platform::kHeight; ++y) {
            const uint8_t* a = f.pixels[y];
            const uint8_t* b = s.shown[y];
            if (std::memcmp(a, b, platform::kWidth) == 0) continue;
            int l = 0, r = platform::kWidth - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            if (y < top) top = y;
            bottom = y;
            if (l < left) left = l;
            if (r > right) right = r;
        }
        if (bottom < 0) return;
    }
    s.repaintAll = false;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* src = f.pixels[y];
        for (int x = left; x <= right; ++x) s.rgba[y][x] = colour[src[x] & 15];
        std::memcpy(s.shown[y] + left, src + left, static_cast<size_t>(right - left + 1));
    }
    s.padArrowShown = s.padArrow && s.pointerHide.shown;
    if (s.padArrowShown) {
        const int x0 = s.padArrowX, y0 = s.padArrowY;
        for (int r = 0; r < kArrowRows; ++r)
            for (int c = 0; kArrow[r][c] != '\0'; ++c) {
                const int x = x0 + c, y = y0 + r;
                if (kArrow[r][c] == ' ' || x >= platform::kWidth || y >= platform::kHeight) continue;
                s.rgba[y][x] = kArrow[r][c] == '#' ? 0xFF000000u : 0xFFFFFFFFu;
            }
        top = std::min(top, y0);
        left = std::min(left, x0);
        bottom = std::max(bottom, std::min(y0 + kArrowRows, platform::kHeight) - 1);
        right = std::max(right, std::min(x0 + 7, platform::kWidth) - 1);
    }
    webPaint(s.rgba, left, top, right - left + 1, bottom - top + 1);
}

void presentIfDue(double now) {
    Page& s = page();
    if ((s.frame.changed || s.repaintAll) && now - s.lastPresent >= kRefreshMs) present(now);
}

void applyPointer(double now, bool settled) {
    Page& s = page();
    if (pointerChangeDue(s.pointerHide, now, settled)) webCursor(s.pointerHide.shown ? 1 : 0);
    if (s.padArrow && s.padArrowShown != s.pointerHide.shown) s.repaintAll = true;
}

// Hands control to the browser for ms milliseconds or until input.
void wait(double ms) {
    webWait(ms);
    page().lastYield = emscripten_get_now();
}

// The busy reads: a loop that reads without ever idling still lets the
// page's events in.
void poll() {
    Page& s = page();
    if (!s.open) return;
    const double now = emscripten_get_now();
    if (now - s.lastYield < kBusySliceMs) return;
    applyPointer(now, false);
    presentIfDue(now);
    wait(0);
}

}  // namespace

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

// A file brought onto the page, for the game to take; `first` when it is
// the first of those brought in at once.
EMSCRIPTEN_KEEPALIVE void webFileIn(const char* name, const char* bytes, int length, int first) {
    Page& s = page();
    s.lastActivity = emscripten_get_now();
    std::pair<std::string, std::string> file(name, std::string(bytes, static_cast<size_t>(length)));
    if (first || s.filesIn.empty()) s.filesIn.emplace_back();
    s.filesIn.back().push_back(std::move(file));
}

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

// The frame on the page (platform/page_fit.h), all in device pixels: its
// width, its height, 1 when sharp, and how far it moves left and down
// off its centred place, at the address returned.
EMSCRIPTEN_KEEPALIVE const double* webFitFrame(double width, double height, double cornerWidth, double cornerHeight,
                                               double controlsWidth, double controlsHeight) {
    static double answer[5];
    const platform::PageFit f =
        platform::fitFrame({width, height, cornerWidth, cornerHeight, controlsWidth, controlsHeight});
    answer[0] = f.width;
    answer[1] = f.height;
    answer[2] = f.sharp ? 1 : 0;
    answer[3] = f.left;
    answer[4] = f.down;
    return answer;
}

// The page is being hidden or left.
EMSCRIPTEN_KEEPALIVE void webKeepGame() { platform::keepGameNow(); }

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

Frame& frame() { return page().frame; }

bool openStorage() {
    page().storageOpen = webOpenStorage() != 0;
    return page().storageOpen;
}

bool storeFile(const std::string& name) {
    return page().storageOpen && webStoreFile(name.c_str()) != 0;
}

void setGameKeeper(GameKeeper keeper) { page().keeper = std::move(keeper); }

bool filesBroughtIn() { return !page().filesIn.empty(); }

std::vector<std::pair<std::string, std::string>> takeFilesBroughtIn() {
    Page& s = page();
    if (s.filesIn.empty()) return {};
    auto files = std::move(s.filesIn.front());
    s.filesIn.pop_front();
    return files;
}

void keepGameNow() {
    Page& s = page();
    if (!s.keeper) return;
    const std::optional<std::string> text = s.keeper();
    if (!text) return;
    if (text->empty()) webKeptStore(nullptr, 0);
    else webKeptStore(text->data(), static_cast<int>(text->size()));
}

namespace {

// What the page's last call read, of length n.
std::string keptAnswer(int n) {
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (!text.empty()) webKeptAnswer(text.data(), n);
    return text;
}

}  // namespace

std::string listKeptGames() { return keptAnswer(webKeptList()); }

bool holdKeptGame(const std::string& id) { return webKeptHold(id.c_str()) != 0; }

std::string readKeptGame(const std::string& id) { return keptAnswer(webKeptRead(id.c_str())); }

void dropKeptGame(const std::string& id) { webKeptDrop(id.c_str()); }

bool openDisplay() {
    Page& s = page();
    if (s.open) return true;
    if (!webOpen()) return false;
    s.open = true;
    resetPointer(s.pointer, s.pointer.liveX, s.pointer.liveY);
    s.keys = platform::KeyQueue{};
    s.pointerHide = platform::PointerHide{};
    s.repaintAll = true;
    s.pad.presses.clear();
    webWatchGamepads();
    webControlsOpen();
    s.focusShown = -1;
    const double now = emscripten_get_now();
    present(now);
    s.lastYield = now;
    return true;
}

void closeDisplay() {
    Page& s = page();
    if (!s.open) return;
    webClose();
    s.open = false;
}

bool mousePresent() { return true; }

int mouseButtons() {
    poll();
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
    poll();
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

double timeOfDay() { return localSecondsSinceMidnight(); }

void beep() {
    if (page().open) webBeep();
}

void fatalMessage(std::string_view text) {
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

// The game's text as the font draws it, in UTF-8.
void announce(std::string_view text) {
    if (!page().open) return;
    const std::string said = utf8Of437(text);
    webAnnounce(said.data(), static_cast<int>(said.size()));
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

void idle(bool workPending) {
    Page& s = page();
    if (!s.open) return;
    // Where the loop rests, not the passing focus of a handler at work;
    // the page's buttons act alike in the editor and on another screen,
    // in a dialog with its frame and in any other.
    const InputFocus f = s.pad.focus;
    const int focus = f == InputFocus::Board                               ? 0
                      : f == InputFocus::Screen || f == InputFocus::Editor ? 1
                      : f == InputFocus::Title                             ? 3
                                                                           : 2;
    if ((focus | s.historyKeys << 2) != s.focusShown) {
        s.focusShown = focus | s.historyKeys << 2;
        webFocus(focus, s.historyKeys);
    }
    const double now = emscripten_get_now();
    applyPointer(now, true);
    presentIfDue(now);
    if (workPending) {
        if (now - s.lastYield >= kWorkSliceMs) wait(0);
        return;
    }
    double ms = -1;
    if (queuedButtons(s.pointer) != 0) ms = now - s.lastActivity < kRestAfterMs ? kHeldWaitMs : kRestWaitMs;
    // Input the game has still to read does not wait for more.
    if (!s.pointer.changes.empty() || keyWaiting(s.keys) || !s.pad.presses.empty()) ms = 0;
    if (s.changeAt >= 0) {
        double until = std::fmod((s.changeAt - timeOfDay()) * 1000, 86400e3);
        if (until < 0) until += 86400e3;
        // A change that came due a moment ago.
        if (until > 86000e3) until = 0;
        if (ms < 0 || until < ms) ms = until;
        s.changeAt = -1;
    }
    if (s.frame.changed || s.repaintAll) {
        const double left = s.lastPresent + kRefreshMs - now;
        if (ms < 0 || left < ms) ms = left < 0 ? 0 : left;
    }
    wait(ms);
}

void nextChangeAt(double time) { page().changeAt = time; }

void paceFrame() {
    Page& s = page();
    if (!s.open) return;
    webNextRefresh();
    const double now = emscripten_get_now();
    s.lastYield = now;
    applyPointer(now, false);
    if (s.frame.changed || s.repaintAll) present(now);
}

void presentNow() {
    Page& s = page();
    if (s.open && (s.frame.changed || s.repaintAll)) present(emscripten_get_now());
}

bool stopping() { return false; }

}  // namespace platform
