/*
 * Draws panels and buttons and runs the short dialogs built from them. drawButton paints a button
 * and records its rectangle in a ButtonTable, which buttonAt searches for the button under a
 * point. The questions hand their keys and buttons to the dialog runner and turn the number it
 * returns into their own answer. A SavedArea must exist before anything is drawn over the screen;
 * drawNotice and askSaveFirst leave that to their caller.
 */
#include "ui/dialogs.h"

#include <string>

#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/dialog_runner.h"
#include "ui/input.h"

namespace vorendal {


// The second ring lies one pixel outside the first; with the corners swapped the same steps lead
// inward. Each drawLineTo continues from the point before, so the order of the sides matters.
void drawPanel(int x1, int y1, int x2, int y2) {
    for (int ring = 0; ring < 2; ++ring) {
        drawLine(x2, y1, x1, y1, 15);
        drawLineTo(x1, y2, 15);
        drawLineTo(x2, y2, 8);
        drawLineTo(x2, y1, 8);
        --x1;
        --y1;
        ++x2;
        ++y2;
    }
}

void drawButton(ButtonTable& t, int id, int kind, int row, int col, std::string_view caption, int state) {
    if (state == 0) setTextColour(8);
    moveTextCursor(row, col);
    printText(caption);
    ButtonSlot& s = t.slots[id];
    s.state = static_cast<int16_t>(state);
    // Any other kind is stored as a check box, so a drawn slot never has kind 0.
    s.kind = static_cast<int16_t>(kind == kPushButton || kind == kRadioButton ? kind : kCheckBox);
    s.row = static_cast<int16_t>(row);
    s.col = static_cast<int16_t>(col);
    if (!caption.empty() || kind == kPushButton) s.caption = std::string(caption);
    const int len = static_cast<int>(caption.size());
    if (kind == kPushButton) {
        // " OK " at row 17, column 38 gets 286, 250 to 336, 275. buttonAt leaves out the edges, so
        // x from 287 to 335 hits it.
        s.left = static_cast<int16_t>(8 * col - 18);
        s.top = static_cast<int16_t>(16 * row - 22);
        s.right = static_cast<int16_t>(8 * (col + len));
        s.bottom = static_cast<int16_t>(16 * row + 3);
        drawPanel(s.left, s.top, s.right, s.bottom);
    } else if (kind == kRadioButton) {
        s.left = static_cast<int16_t>(8 * col - 34);
        s.top = static_cast<int16_t>(16 * row - 17);
        s.right = static_cast<int16_t>(8 * col - 19);
        s.bottom = static_cast<int16_t>(16 * row - 2);
        const int cx = 8 * col - 26, cy = 16 * row - 9;
        drawCircle(cx, cy, 6, currentColour);
        if (state == 2) {
            drawCircle(cx, cy, 2, currentColour);
            floodFill(cx, cy, canvas.textColour);
        } else {
            floodFill(cx, cy, 0);
        }
    } else {
        s.left = static_cast<int16_t>(8 * col - 33);
        s.top = static_cast<int16_t>(16 * row - 16);
        s.right = static_cast<int16_t>(8 * col - 20);
        s.bottom = static_cast<int16_t>(16 * row - 3);
        drawBox(s.left, s.top, s.right, s.bottom, currentColour);
        if (state == 2) {
            drawLine(s.left, s.bottom, s.right, s.top, currentColour);
            drawLine(s.left, s.top, s.right, s.bottom, currentColour);
        } else {
            // Blacks out only the inside, so an earlier cross goes and the border stays.
            fillBox(s.left + 1, s.top + 1, s.right - 1, s.bottom - 1, 0);
        }
    }
    setTextColour(15);
}

// State is not looked at, so a disabled button is found too. A slot never drawn has an all-zero
// rectangle, which holds no point.
int buttonAt(const ButtonTable& t, int x, int y, int lastId) {
    for (int id = 1; id <= lastId && id < kButtonSlots; ++id) {
        const ButtonSlot& s = t.slots[id];
        if (s.left < x && s.top < y && x < s.right && y < s.bottom) return id;
    }
    return 0;
}

void drawNotice(std::string_view text) {
    platform::announce(text);
    drawDialogBox(kMessageArea);
    // Centres the text in 28 columns: 11 characters get 8 spaces. The test comes first because the
    // unsigned subtraction would wrap on longer text.
    const int pad = text.size() < 28 ? static_cast<int>((28 - text.size()) / 2) : 0;
    moveTextCursor(14, 26);
    printLine(std::string(pad, ' ') + std::string(text));
}

void showMessage(std::string_view text) {
    {
        // The inner block ends this guard before waitQuiet, so the screen is already back while
        // the press that answered is still being released.
        const SavedArea beneath(kMessageArea);
        drawNotice(text);
        ButtonTable untested;
        drawButton(untested, 0, kPushButton, 17, 38, " OK ", 1);
        runDialog({.anyInput = 1});
    }
    waitQuiet();
}

int askSaveFirst(ButtonTable& table) {
    static constexpr QuestionButton buttons[] = {
        {kAnswerYes, 49, "  Yes   "}, {kAnswerNo, 37, "   No   "}, {kAnswerCancel, 25, " Cancel "}};
    static constexpr KeyAnswer keys[] = {
        {kEscape, kAnswerCancel}, {kEnter, kAnswerYes}, {kCtrlC, kAnswerYes}};
    const int answer = askQuestion(table, "Do you want to save before procede?", buttons, keys);
    // The end of the session counts as Cancel, so it is never taken for leave to save or discard.
    return answer == 0 ? kAnswerCancel : answer;
}

int askSaveFirstOverScreen(ButtonTable& buttons) {
    const SavedArea beneath(kMessageArea);
    return askSaveFirst(buttons);
}

bool askYesOrNo(ButtonTable& table, std::string_view question) {
    enum { kYes = 1, kNo = 2 };
    static constexpr QuestionButton buttons[] = {{kYes, 49, "  Yes   "}, {kNo, 25, "   No   "}};
    static constexpr KeyAnswer keys[] = {{kEnter, kYes},  {kCtrlC, kYes}, {'y', kYes}, {'Y', kYes},
                                         {kEscape, kNo}, {'n', kNo},     {'N', kNo}};
    const SavedArea beneath(kMessageArea);
    // Comparing with kYes makes the 0 of an ending session a No.
    return askQuestion(table, question, buttons, keys) == kYes;
}

}  // namespace vorendal
