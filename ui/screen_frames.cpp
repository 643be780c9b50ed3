/*
 * Draws the fixed parts of the game screen and, through the board and status calls, its current
 * contents. A full redraw clears the screen first and then lays down the status panel, the board
 * and the menu bar with its emblem. The status panel and the bar can also be drawn by themselves.
 */
#include "ui/screen_frames.h"

#include <iterator>

#include "display/board_view.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "model/clock.h"
#include "ui/dialogs.h"
#include "ui/menus.h"

namespace vorendal {

void drawGameScreen(const MenuSet& menus, Game& g, BoardView& v) {
    clearScreen();
    drawStatusPanel(g.state);
    drawBoard(g, v);
    drawMenuTitles(menus);
}

void drawStatusPanel(GameState& s) {
    drawPanel(40, 60, 600, 420);
    drawPanel(511, 400, 64, 80);
    showCounts(s);
    setTextColour(7);
    struct Label {
        int row, col;
        const char* text;
    };
    static const Label labels[] = {
        {7, 68, "Tile"}, {11, 68, "Move"}, {15, 67, "Possible"}, {19, 68, "Level"}, {23, 68, "Time"}};
    for (const Label& l : labels) {
        moveTextCursor(l.row, l.col);
        printLine(l.text);
    }
    setTextColour(15);
    moveTextCursor(20, 68);
    printLine(levelName(s.setup.gameLevel));
    // The clock is read at this moment, so a redraw shows the current time and not the one last
    // displayed.
    showTime(readClock(s.clock));
}

void drawMenuTitles(const MenuSet& menus) {
    for (int m = 1; m <= 4; ++m) {
        // Titles start at columns 12, 24, 36 and 48. No text colour is set here, so they take the
        // one in force.
        moveTextCursor(5, 12 * m);
        printText(menus.menus[m - 1].title);
    }
    drawEmblem();
}

// Three rings of thirds and three interlocking blobs; each fill stops at
// pixels of its own colour, so the order matters.
void drawEmblem() {
    static const EmblemStep steps[] = {
        {52, 72, 8, 11, 5.236, 1.0472}, {52, 72, 8, 9, 1.0472, 3.1416},
        {52, 72, 8, 13, 3.1416, 5.236}, {52, 72, 7, 11, 5.236, 1.0472},
        {52, 72, 7, 9, 1.0472, 3.1416}, {52, 72, 7, 13, 3.1416, 5.236},
        {48, 72, 4, 13, 3.1416, 0},     {53, 75, 4, 13, 5.236, 2.1},
        {53, 75, 0, 13, 0, 0},          {54, 75, 4, 11, 5.236, 2.1},
        {54, 69, 4, 11, 1.0472, 4.15},  {54, 69, 0, 11, 0, 0},
        {53, 69, 4, 9, 1.0472, 4.15},   {48, 72, 4, 9, 3.1416, 0},
        {48, 72, 0, 9, 0, 0},
    };
    // The count comes from the array, so it follows when steps are added or removed.
    drawEmblemSteps(steps, static_cast<int>(std::size(steps)));
}

}  // namespace vorendal
