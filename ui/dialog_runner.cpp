#include "ui/dialog_runner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/dialogs.h"
#include "ui/mymo.h"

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

}  // namespace

int runDialog(const DialogInput& in) {
    mouseShow();
    mouseShow();
    if (in.quietFirst) waitQuiet();
    if (in.anyInput != 0) {
        waitAnyInput();
        return sessionEnding() ? 0 : in.anyInput;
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
        if (answer == 0) continue;
        if (!in.closes || in.closes(answer)) return answer;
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
