#include "ui/dialog_runner.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {

void drawDialogBox(Rect area) {
    fillBox(area.left, area.top, area.right, area.bottom, 0);
    const Rect frame = inset(area, 1);
    drawPanel(frame.left, frame.top, frame.right, frame.bottom);
}

SavedArea::SavedArea(Rect a)
    : area(a), beneath(static_cast<size_t>(imageBlockWords(a.right - a.left + 1, a.bottom - a.top + 1))) {
    mouseHide();
    captureBlock(area.left, area.top, area.right, area.bottom, beneath);
}

// Hides the pointer before restoring, as runDialog leaves it shown.
SavedArea::~SavedArea() {
    mouseHide();
    putBlock(area.left, area.top, beneath);
}

namespace {

int keyAnswer(const DialogInput& in, char key) {
    for (const KeyAnswer& k : in.keys)
        if (k.key == key) return k.answer;
    return 0;
}

// The frame the keys move over a dialog's buttons: the button it stands
// on (0 while it is not shown) and the pixels its rings cover, put back
// when it goes.
struct KeyFrame {
    const ButtonTable& table;
    int lastButton;
    int on = 0;
    std::vector<uint8_t> beneath;
};

const ButtonSlot& slotOf(const KeyFrame& f, int id) { return f.table.slots[id]; }

bool canStand(const KeyFrame& f, int id) {
    const ButtonSlot& s = slotOf(f, id);
    return s.kind != 0 && s.state != 0;
}

// The rings of the frame around a button: two for a push button, clear of
// its raised frame; one for a radio or check box, round its marker and
// caption on the top and bottom pixel rows of the caption's text row, which
// no letter of a caption reaches.
std::vector<Rect> frameRings(const ButtonSlot& s) {
    if (s.kind == kPushButton)
        return {{s.left - 4, s.top - 4, s.right + 4, s.bottom + 4}, {s.left - 3, s.top - 3, s.right + 3, s.bottom + 3}};
    const int right = 8 * (s.col + static_cast<int>(s.caption.size())) + 1;
    return {{s.left - 3, 16 * s.row - 16, right, 16 * s.row - 1}};
}

template <class Fn>
void forRingPixels(const ButtonSlot& s, Fn fn) {
    for (const Rect& r : frameRings(s)) {
        for (int x = r.left; x <= r.right; ++x) {
            fn(x, r.top);
            fn(x, r.bottom);
        }
        for (int y = r.top + 1; y < r.bottom; ++y) {
            fn(r.left, y);
            fn(r.right, y);
        }
    }
}

void drawFrame(KeyFrame& f) {
    f.beneath.clear();
    mouseHide();
    forRingPixels(slotOf(f, f.on), [&f](int x, int y) { f.beneath.push_back(static_cast<uint8_t>(getPixel(x, y))); });
    forRingPixels(slotOf(f, f.on), [](int x, int y) { setPixel(x, y, 15); });
    mouseShow();
}

void eraseFrame(KeyFrame& f) {
    if (f.on == 0) return;
    mouseHide();
    size_t k = 0;
    forRingPixels(slotOf(f, f.on), [&f, &k](int x, int y) { setPixel(x, y, f.beneath[k++]); });
    mouseShow();
}

std::string trimmed(const std::string& s) {
    const size_t from = s.find_first_not_of(' '), to = s.find_last_not_of(' ');
    return from == std::string::npos ? "" : s.substr(from, to - from + 1);
}

// The button the frame stands on, for a screen reader.
void sayFramed(const KeyFrame& f) {
    const ButtonSlot& s = slotOf(f, f.on);
    std::string words = trimmed(s.caption);
    if (s.kind == kPushButton) words += " button";
    else if (s.kind == kRadioButton) words += s.state == 2 ? ", chosen" : ", not chosen";
    else words += s.state == 2 ? ", checked" : ", not checked";
    if (s.state == 0) words += ", grey";
    platform::announce(words);
}

// The centre of what a press hits: a push button, or the marker of a
// radio or check box.
struct Centre {
    int x, y;
};
Centre centreOf(const ButtonSlot& s) { return {(s.left + s.right) / 2, (s.top + s.bottom) / 2}; }

// The button a step of the frame goes to: the nearest one that way
// within about 63 degrees of it, a step across counted twice; none (0) at
// the edge.
int stepFrom(const KeyFrame& f, char scan) {
    const Centre from = centreOf(slotOf(f, f.on));
    int best = 0, bestCost = 0;
    for (int id = 1; id <= f.lastButton && id < kButtonSlots; ++id) {
        if (id == f.on || !canStand(f, id)) continue;
        const Centre c = centreOf(slotOf(f, id));
        const int dx = c.x - from.x, dy = c.y - from.y;
        int along = 0, across = 0;
        switch (scan) {
            case kUp: along = -dy; across = dx; break;
            case kDown: along = dy; across = dx; break;
            case kLeft: along = -dx; across = dy; break;
            default: along = dx; across = dy; break;
        }
        if (along <= 0 || std::abs(across) > 2 * along) continue;
        const int cost = along + 2 * std::abs(across);
        if (best == 0 || cost < bestCost) {
            best = id;
            bestCost = cost;
        }
    }
    return best;
}

// Where the frame first stands: on the button Enter answers, else the
// first that can have it.
int firstFramed(const KeyFrame& f, const DialogInput& in) {
    const int enter = keyAnswer(in, kEnter);
    if (enter >= 1 && enter <= f.lastButton && enter < kButtonSlots && canStand(f, enter)) return enter;
    for (int id = 1; id <= f.lastButton && id < kButtonSlots; ++id)
        if (canStand(f, id)) return id;
    return 0;
}

// The frame's keys: the arrows and J L I K step it, Space presses what it
// stands on; the first of them only shows it. 0 for any other key, or the
// answer of a press.
int frameKey(KeyFrame& f, const DialogInput& in, const std::string& k) {
    char scan = 0;
    if (k.size() == 2) {
        scan = k.back();
        if (scan != kUp && scan != kDown && scan != kLeft && scan != kRight) return 0;
    } else {
        switch (std::toupper(static_cast<unsigned char>(k[0]))) {
            case 'I': scan = kUp; break;
            case 'K': scan = kDown; break;
            case 'J': scan = kLeft; break;
            case 'L': scan = kRight; break;
            case ' ': break;
            default: return 0;
        }
    }
    if (f.on == 0) {
        f.on = firstFramed(f, in);
        if (f.on == 0) return 0;
        drawFrame(f);
    } else if (scan == 0) {
        return f.on;
    } else if (const int next = stepFrom(f, scan)) {
        eraseFrame(f);
        f.on = next;
        drawFrame(f);
    }
    sayFramed(f);
    return 0;
}

}  // namespace

int runDialog(const DialogInput& in) {
    mouseShow();
    mouseShow();
    if (in.quietFirst) waitQuiet();
    if (in.anyInput != 0) {
        waitAnyInput();
        return sessionEnding() ? 0 : in.anyInput;
    }
    // A dialog of buttons alone has the keys' frame; a controller's A is
    // then Space.
    const bool framed = in.buttons && !in.typed && in.lastButton > 0;
    std::optional<KeyFrame> frame;
    std::optional<InputFocusScope> asked;
    if (framed) {
        frame.emplace(KeyFrame{*in.buttons, in.lastButton, 0, {}});
        asked.emplace(platform::InputFocus::Buttons);
    }
    while (!sessionEnding()) {
        const std::string k = waitForInput();
        if (sessionEnding()) break;
        int answer = 0;
        if (k.size() == 1) {
            answer = keyAnswer(in, k[0]);
            if (answer == 0 && in.typed) in.typed(k[0]);
        } else if (k.empty()) {
            waitRelease();
            const int x = mouseQuery(1), y = mouseQuery(2);
            if (in.buttons) answer = buttonAt(*in.buttons, x, y, in.lastButton);
        }
        if (answer == 0 && frame && !k.empty()) answer = frameKey(*frame, in, k);
        if (answer == 0) continue;
        // The frame goes while the dialog answers, and comes back where it
        // stood should the dialog stay open.
        if (frame) eraseFrame(*frame);
        if (!in.closes || in.closes(answer)) return answer;
        if (frame && frame->on != 0) {
            drawFrame(*frame);
            if (k == " ") sayFramed(*frame);
        }
    }
    return 0;
}

int askQuestion(ButtonTable& table, std::string_view question, std::span<const QuestionButton> buttons,
                std::span<const KeyAnswer> keys) {
    drawDialogBox(kMessageArea);
    // One line on row 14; two or three from row 15 upwards.
    std::vector<std::string_view> lines;
    for (size_t at = 0;;) {
        const size_t end = question.find('\n', at);
        lines.push_back(question.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    const int firstRow = lines.size() == 1 ? 14 : 16 - static_cast<int>(std::min<size_t>(lines.size(), 3));
    std::string spoken;
    for (size_t k = 0; k < lines.size() && k < 3; ++k) {
        moveTextCursor(firstRow + static_cast<int>(k), 24);
        printLine(lines[k]);
        spoken += (k ? " " : "") + std::string(lines[k]);
    }
    platform::announce(spoken);
    clearButtons(table);
    int last = 0;
    for (const QuestionButton& b : buttons) {
        drawButton(table, b.answer, kPushButton, 17, b.col, b.caption, 1);
        last = std::max(last, b.answer);
    }
    return runDialog({.keys = keys, .buttons = &table, .lastButton = last});
}

}  // namespace vorendal
