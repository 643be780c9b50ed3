#include "ui/about_box.h"

#include <string>

#include "display/board_view.h"
#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {

const AboutLine kAboutLines[kAboutLineCount] = {
    {12, 32, "A colour-tile puzzle"},
    {13, 35, "for one player"},
    {15, 26, "Our own work, written in C++20."},
    {16, 25, "Jump tiles over tiles, mix their"},
    {17, 25, "colours and leave a single tile."},
    {18, 25, "Font by Dmitry Bolkhovityanov."},
};

namespace {

void drawAboutBox() {
    drawDialogBox(kAboutArea);
    moveTextCursor(11, 33);
    printLine("Vorendal DOS v1.0");
    for (const AboutLine& l : kAboutLines) {
        // The pictures go over the rows they share with the first lines.
        if (l.row == 15) {
            drawPicture(8, 195, 165);
            drawPicture(9, 418, 165);
        }
        moveTextCursor(l.row, l.col);
        printLine(l.text);
    }
    ButtonTable untested;  // any key or press closes the box
    drawButton(untested, 0, kPushButton, 20, 38, " OK ", 1);
    std::string said = "Vorendal DOS v1.0";
    for (const AboutLine& l : kAboutLines) said += std::string(". ") + l.text;
    platform::announce(said);
}

}  // namespace

void showAboutBox() {
    {
        const SavedArea beneath(kAboutArea);
        drawAboutBox();
        // The press that opened the box is let go before the pointer shows.
        waitQuiet();
        mouseShow();
        mouseShow();  // the guard hid it once more
        waitAnyInput();
    }
    waitQuiet();
}

}  // namespace vorendal
