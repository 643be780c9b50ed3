/*
 * Prints the counts and the clock at fixed text-grid positions, padded so that a shorter value
 * overwrites a longer one, and draws emblems from tables of steps.
 */
#include "display/status_panel.h"

#include <cmath>
#include <iterator>

#include "display/canvas.h"

namespace vorendal {

std::string numberField(int n) {
    std::string s = std::to_string(n);
    while (s.size() < 4) s.insert(s.begin(), ' ');
    return s + " ";
}

std::string clockText(double elapsed) {
    // Part seconds are dropped, so 75.9 gives 01:15.
    const long whole = static_cast<long>(std::floor(elapsed));
    const long m = whole / 60, sec = whole % 60;
    // Keeps the last two digits: 5 becomes 05, while 100 becomes 0100 and shows 00.
    auto two = [](long v) {
        std::string t = "0" + std::to_string(v);
        return t.substr(t.size() - 2);
    };
    return two(m) + ":" + two(sec);
}

void drawEmblemSteps(const EmblemStep* steps, int count) {
    // Order matters: a fill spreads up to pixels of its own colour, so the arcs enclosing it must
    // come first.
    for (int i = 0; i < count; ++i) {
        const EmblemStep& s = steps[i];
        if (s.r == 0)
            floodFill(s.cx, s.cy, s.colour);
        else
            drawArc(s.cx, s.cy, s.r, s.colour, s.start, s.end);
    }
}

void showCounts(const GameState& s) {
    moveTextCursor(8, 67);
    printLine(numberField(s.position.tileCount));
    moveTextCursor(12, 67);
    printLine(numberField(s.progress.moveCount));
    showPossible(s.position);
}

void showPossible(const GamePosition& p) {
    moveTextCursor(16, 67);
    printLine(p.possibleReady ? numberField(p.possibleCount) : "  --  ");
}

void showTime(double elapsed) {
    moveTextCursor(24, 68);
    printLine(clockText(elapsed));
}

}  // namespace vorendal
