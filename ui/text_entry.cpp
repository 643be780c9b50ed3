#include "ui/text_entry.h"

#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/dialogs.h"
#include "ui/mymo.h"

namespace vorendal {

namespace {

// The platform is told while the dialog reads typed text.
struct TextWanted {
    TextWanted() { platform::textWanted(true); }
    ~TextWanted() { platform::textWanted(false); }
    TextWanted(const TextWanted&) = delete;
    TextWanted& operator=(const TextWanted&) = delete;
};

constexpr int kFieldRow = 15;
constexpr int kFieldCol = 25;
enum { kOkButton = 1, kCancelButton = 2 };

void drawTextEntry(std::string_view prompt) {
    fillBox(170, 174, 470, 290, 0);
    drawPanel(171, 175, 469, 289);
    moveTextCursor(13, 25);
    printLine(prompt);
    drawPanel(456, 242, 180, 217);  // corners swapped: sunken
    moveTextCursor(kFieldRow, kFieldCol);
    printText("_");
    drawButton(kOkButton, kPushButton, 17, 49, "   OK   ", 1);
    drawButton(kCancelButton, kPushButton, 17, 25, " Cancel ", 1);
}

}  // namespace

std::string enterText(std::string_view prompt, OnClose onClose) {
    drawTextEntry(prompt);
    platform::announce(prompt);
    std::string text;
    const TextWanted wanted;
    mouseShow();
    mouseShow();
    waitQuiet();
    while (!sessionEnding()) {
        const std::string k = waitForInput();
        if (k.size() == 1) {
            const char c = k[0];
            if (c == kEscape) {
                // A close of the window reads as Escape.
                const bool keep = onClose == OnClose::KeepText && closeRequestPending();
                return keep ? text : "";
            }
            if (c == kEnter || c == kCtrlC) {
                if (!text.empty()) return text;
                continue;
            }
            if (c == kBackspace) {
                if (!text.empty()) {
                    text.pop_back();
                    moveTextCursor(kFieldRow, kFieldCol + static_cast<int>(text.size()));
                    printText("_ ");
                }
                continue;
            }
            if (text.size() < kTextEntryLength) {
                text += c;
                moveTextCursor(kFieldRow, kFieldCol - 1 + static_cast<int>(text.size()));
                printText(k);
                printText("_");
            }
            continue;
        }
        if (!k.empty()) continue;  // an extended key
        if (sessionEnding()) break;
        waitRelease();
        const int hit = buttonAt(mouseQuery(1), mouseQuery(2), 2);
        if (hit == kOkButton && !text.empty()) return text;
        if (hit == kCancelButton) return "";
    }
    return "";
}

}  // namespace vorendal
