#include "ui/menus.h"

#include <cctype>

#include "display/canvas.h"
#include "ui/dialogs.h"
#include "ui/mymo.h"

namespace vorendal {

MenuSet menuSet;

namespace {

const MenuSet kGameMenus = {{
    {"Vorendal",
     {"New", "New Board...", "-", "Open...", "Open Board...", "-", "Save", "Save As...", "-",
      "Editor", "-", "Exit"}},
    {"  Move", {"Undo", "Redo", "-", "Undo All", "Redo All"}},
    {" Option", {"Preference..."}},
    {"  Help", {"Show All Move", "-", "High Score", "-", "Help"}},
}};

const MenuSet kEditorMenus = {{
    {"  Edit", {"New", "-", "Open...", "-", "Save", "Save As...", "-", "Play", "-", "Exit"}},
    {" Board",
     {"Fill", "Invert", "-", "Flip Horizontal", "Flip Vertical", "-", "Move Left", "Move Right",
      "Move Up", "Move Down"}},
    {"  Grid", {"Hex", "Square"}},
    {"  Help", {"Help"}},
}};

int floorDiv(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool itemGrey(const MenuLook& look, int m, int k) {
    if (look.editor) return false;
    if (m == 2 && (k == 1 || k == 4)) return look.historyCount == 0;
    if (m == 2 && (k == 2 || k == 5)) return look.redoCount == 0;
    if (m == 4 && k == 3) return look.boardNumber == 0;
    return false;
}

bool itemChecked(const MenuLook& look, int m, int k) {
    if (look.editor) return m == 3 && k == 2 - look.hexGrid;
    return m == 4 && k == 1 && look.markState == 2;
}

}  // namespace

void readMenus(MenuSetId set) { menuSet = set == MenuSetId::Game ? kGameMenus : kEditorMenus; }

int menuIndexAt(int x) { return floorDiv(x + 30, 96); }

bool inMenuStrip(int x, int y) { return 60 < y && y < 80 && 40 < x && x < 470; }

Command openPullDown(int x, const MenuLook& look, void (*about)()) {
    for (;;) {
        const int m = menuIndexAt(x);
        if (m == 0) {
            if (about) about();
            return {};
        }
        // Presses right of the last title open nothing.
        if (m < 1 || m > 4) return {};
        const Menu& menu = menuSet.menus[m - 1];
        const int count = static_cast<int>(menu.items.size());
        const int x0 = 96 * m - 28;
        const int yb = 16 * count + 104;
        captureBlock(x0 - 1, 83, x0 + 142, yb + 1, toolkit.dialogBackup);
        fillBox(x0, 84, x0 + 140, yb, 0);
        drawPanel(x0, 84, x0 + 140, yb);
        for (int k = 1; k <= count; ++k) {
            const std::string& item = menu.items[k - 1];
            if (item == "-") {
                drawLine(x0, 16 * k + 86, x0 + 139, 16 * k + 86, currentColour);
                continue;
            }
            if (itemChecked(look, m, k)) {
                moveTextCursor(k + 6, 12 * m - 2);
                printText("\xfb ");
            }
            const bool grey = itemGrey(look, m, k);
            if (grey) setTextColour(8);
            moveTextCursor(k + 6, 12 * m);
            printText(item);
            if (grey) setTextColour(15);
        }
        mouseShow();
        int buttons = 0;
        std::string key;
        while (!sessionEnding()) {
            buttons = mouseQuery(0);
            key = readKey();
            if (buttons != 0 || !key.empty()) break;
            idlePass(false);
        }
        mouseHide();
        putBlock(x0 - 1, 83, toolkit.dialogBackup);
        if (!key.empty() || sessionEnding()) return {};
        const int x2 = mouseQuery(1);
        const int y2 = mouseQuery(2);
        const int item = floorDiv(y2 - 82, 16);
        waitRelease();
        if (inMenuStrip(x2, y2) && menuIndexAt(x2) != m) {
            x = x2;
            continue;
        }
        if (x0 < x2 && x2 < x0 + 140 && 1 <= item && item <= count) return {m, item};
        return {};
    }
}

Command gameKeyCommand(std::string_view key, int historyCount, int redoCount) {
    if (key.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        switch (c) {
            case kEscape:
            case 'X': return {1, 12};
            case 'N': return {1, 1};
            case 'B': return {1, 2};
            case 'O': return {1, 4};
            case 'D': return {1, 5};
            case 'S': return {1, 7};
            case 'V': return {1, 8};
            case 'E': return {1, 10};
            case 'P': return {3, 1};
            case 'A': return {4, 1};
            case 'H': return {4, 3};
            case '?':
            case '/': return {4, 5};
            default: return {};
        }
    }
    if (key.size() < 2) return {};
    switch (key.back()) {
        case kLeft: return historyCount > 0 ? Command{2, 1} : Command{};
        case kRight: return redoCount > 0 ? Command{2, 2} : Command{};
        case kUp: return historyCount > 0 ? Command{2, 4} : Command{};
        case kDown: return redoCount > 0 ? Command{2, 5} : Command{};
        default: return {};
    }
}

Command editorKeyCommand(std::string_view key) {
    if (key.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        switch (c) {
            case kEscape:
            case 'X': return {1, 10};
            case 'N': return {1, 1};
            case 'O': return {1, 3};
            case 'S': return {1, 5};
            case 'V': return {1, 6};
            case 'R':
            case kEnter: return {1, 8};
            case 'F': return {2, 1};
            case 'I': return {2, 2};
            case '-': return {2, 4};
            case '+': return {2, 5};
            case '6': return {3, 1};
            case '4': return {3, 2};
            case '?':
            case '/': return {4, 1};
            default: return {};
        }
    }
    if (key.size() < 2) return {};
    switch (key.back()) {
        case kLeft: return {2, 7};
        case kRight: return {2, 8};
        case kUp: return {2, 9};
        case kDown: return {2, 10};
        default: return {};
    }
}

}  // namespace vorendal
