/*
 * Asks for one line of text in a dialog box and returns it, or an empty string when the entry is
 * dropped. The dialog runner hands typed characters to a callback that edits the text and its
 * display together, while another callback decides whether an answer may close the box. The
 * platform is told of the text at the start and after each change.
 */
#include "ui/text_entry.h"

#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {

namespace {

// The platform is told while the dialog reads typed text.
struct TextWanted {
    TextWanted() { platform::textWanted(true); }
    ~TextWanted() { platform::textWanted(false); }
    // A copy's destructor would report the end of typing while the dialog still reads.
    TextWanted(const TextWanted&) = delete;
    TextWanted& operator=(const TextWanted&) = delete;
};

constexpr int kFieldRow = 15;
constexpr int kFieldCol = 25;
constexpr Rect kField{180, 217, 456, 242};
// Escape is told apart from " Cancel ": a close of the window reads as it.
enum { kOkButton = 1, kCancelButton = 2, kEscaped = 3 };

void drawTextEntry(ButtonTable& buttons, std::string_view prompt) {
    drawDialogBox(kEntryArea);
    moveTextCursor(13, 25);
    printLine(prompt);
    drawPanel(kField.right, kField.bottom, kField.left, kField.top);  // corners swapped: sunken
    moveTextCursor(kFieldRow, kFieldCol);
    printText("_");
    clearButtons(buttons);
    drawButton(buttons, kOkButton, kPushButton, 17, 49, "   OK   ", 1);
    drawButton(buttons, kCancelButton, kPushButton, 17, 25, " Cancel ", 1);
}

}  // namespace

std::string enterText(ButtonTable& buttons, std::string_view prompt, OnClose onClose) {
    drawTextEntry(buttons, prompt);
    platform::announce(prompt);
    std::string text;
    const TextWanted wanted;
    platform::textTyped(prompt, text);
    const auto typed = [&text, prompt](char c) {
        if (c == kBackspace) {
            if (!text.empty()) {
                // The text shrinks first, so its size gives the removed character's column. From
                // "abc" the cursor goes to 25 + 2 = 27, where "_ " covers the "c" and blanks the
                // old underscore at 28.
                text.pop_back();
                moveTextCursor(kFieldRow, kFieldCol + static_cast<int>(text.size()));
                printText("_ ");
                platform::textTyped(prompt, text);
            }
            return;
        }
        if (text.size() < kTextEntryLength) {
            text += c;
            // The new character replaces the underscore: as the third one it lands at 24 + 3 = 27,
            // with the underscore after it. At full length further characters are ignored.
            moveTextCursor(kFieldRow, kFieldCol - 1 + static_cast<int>(text.size()));
            printText(std::string(1, c));
            printText("_");
            platform::textTyped(prompt, text);
        }
    };
    static constexpr KeyAnswer keys[] = {{kEscape, kEscaped}, {kEnter, kOkButton}, {kCtrlC, kOkButton}};
    const int answer = runDialog({.keys = keys,
                                  .buttons = &buttons,
                                  .lastButton = kCancelButton,
                                  .typed = typed,
                                  .closes = [&text](int a) { return a != kOkButton || !text.empty(); }});
    if (answer == kOkButton) return text;
    // A close of the window reads as Escape.
    if (answer == kEscaped && onClose == OnClose::KeepText && closeRequestPending()) return text;
    return "";
}

}  // namespace vorendal
