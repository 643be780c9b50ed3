#include "ui/about_box.h"

#include "display/board_view.h"
#include "display/canvas.h"
#include "ui/dialogs.h"
#include "ui/mymo.h"

namespace vorendal {

const AboutLine kAboutLines[kAboutLineCount] = {
    {12, 32, "A colour-tile puzzle"},
    {13, 35, "for one player"},
    {15, 26, "Our own work, written in C++20."},
    {16, 25, "Jump tiles over tiles, mix their"},
    {17, 25, "colours and leave a single tile."},
    {18, 25, "Font by Dmitry Bolkhovityanov."},
};

void showAboutBox() {
    captureBlock(170, 140, 470, 340, toolkit.dialogBackup);
    fillBox(170, 140, 470, 340, 0);
    drawPanel(171, 141, 469, 339);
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
    drawButton(0, kPushButton, 20, 38, " OK ", 1);
    waitQuiet();
    mouseShow();
    waitAnyInput();
    mouseHide();
    putBlock(170, 140, toolkit.dialogBackup);
    waitQuiet();
}

}  // namespace vorendal
