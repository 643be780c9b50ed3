#include "display/status_panel.h"

#include <cmath>

#include "display/board_view.h"
#include "display/canvas.h"
#include "ui/dialogs.h"
#include "ui/menus.h"

namespace vorendal {

std::string numberField(int n) {
    std::string s = std::to_string(n);
    while (s.size() < 4) s.insert(s.begin(), ' ');
    return s + " ";
}

std::string clockText(double elapsed) {
    const long whole = static_cast<long>(std::floor(elapsed));
    const long m = whole / 60, sec = whole % 60;
    auto two = [](long v) {
        std::string t = "0" + std::to_string(v);
        return t.substr(t.size() - 2);
    };
    return two(m) + ":" + two(sec);
}

void drawGameScreen(Game& g) {
    clearScreen();
    drawStatusPanel(g.state);
    drawBoard(g);
    drawMenuTitles();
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
    printLine(levelName(s.gameLevel));
    showTime(s);
}

void drawMenuTitles() {
    for (int m = 1; m <= 4; ++m) {
        moveTextCursor(5, 12 * m);
        printText(menuSet.menus[m - 1].title);
    }
    drawEmblem();
}

void drawEmblem() {
    drawArc(52, 72, 8, 11, 5.236, 1.0472);
    drawArc(52, 72, 8, 9, 1.0472, 3.1416);
    drawArc(52, 72, 8, 13, 3.1416, 5.236);
    drawArc(52, 72, 7, 11, 5.236, 1.0472);
    drawArc(52, 72, 7, 9, 1.0472, 3.1416);
    drawArc(52, 72, 7, 13, 3.1416, 5.236);
    drawArc(48, 72, 4, 13, 3.1416, 0);
    drawArc(53, 75, 4, 13, 5.236, 2.1);
    floodFill(53, 75, 13);
    drawArc(54, 75, 4, 11, 5.236, 2.1);
    drawArc(54, 69, 4, 11, 1.0472, 4.15);
    floodFill(54, 69, 11);
    drawArc(53, 69, 4, 9, 1.0472, 4.15);
    drawArc(48, 72, 4, 9, 3.1416, 0);
    floodFill(48, 72, 9);
}

void showCounts(const GameState& s) {
    moveTextCursor(8, 67);
    printLine(numberField(s.tileCount));
    moveTextCursor(12, 67);
    printLine(numberField(s.moveCount));
    showPossible(s);
}

void showPossible(const GameState& s) {
    moveTextCursor(16, 67);
    printLine(s.possibleReady == 1 ? numberField(s.possibleCount) : "  --  ");
}

void showTime(GameState& s) {
    moveTextCursor(24, 68);
    if (s.clockTime < s.startTime) s.startTime -= 86400.0f;
    printLine(clockText(static_cast<double>(s.clockTime) - static_cast<double>(s.startTime)));
    s.shownTime = s.clockTime;
}

}  // namespace vorendal
