#include "ui/menus.h"

#include <cctype>
#include <optional>

#include "display/canvas.h"
#include "model/floor_div.h"
#include "platform/platform.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/mymo.h"

namespace vorendal {

namespace {

using G = GameCommand;
using E = EditorCommand;

constexpr int g(G c) { return static_cast<int>(c); }
constexpr int e(E c) { return static_cast<int>(c); }

const MenuItemDef kSeparator{"-"};

const MenuTable kGameMenus = {{
    {"Vorendal",
     {{"New", g(G::New), "N"},
      {"New Board...", g(G::NewBoard), "B"},
      kSeparator,
      {"Open...", g(G::Open), "O"},
      {"Open Board...", g(G::OpenBoard), "D"},
      kSeparator,
      {"Save", g(G::Save), "S"},
      {"Save As...", g(G::SaveAs), "V"},
      kSeparator,
      {"Editor", g(G::Editor), "E"},
      kSeparator,
      {"Exit", g(G::Exit), "X\x1b"}}},
    {"  Move",
     {{"Undo", g(G::Undo), {}, kLeft, KeyWhen::HasHistory},
      {"Redo", g(G::Redo), {}, kRight, KeyWhen::HasRedo},
      kSeparator,
      {"Undo All", g(G::UndoAll), {}, kUp, KeyWhen::HasHistory},
      {"Redo All", g(G::RedoAll), {}, kDown, KeyWhen::HasRedo}}},
    {" Option", {{"Preference...", g(G::Preference), "P"}}},
    {"  Help",
     {{"Show All Move", g(G::ShowAllMove), "A"},
      kSeparator,
      {"High Score", g(G::HighScore), "H"},
      kSeparator,
      {"Help", g(G::Help), "?/"}}},
}};

const MenuTable kEditorMenus = {{
    {"  Edit",
     {{"New", e(E::New), "N"},
      kSeparator,
      {"Open...", e(E::Open), "O"},
      kSeparator,
      {"Save", e(E::Save), "S"},
      {"Save As...", e(E::SaveAs), "V"},
      kSeparator,
      {"Play", e(E::Play), "R\r"},
      kSeparator,
      {"Exit", e(E::Exit), "X\x1b"}}},
    {" Board",
     {{"Fill", e(E::Fill), "F"},
      {"Invert", e(E::Invert), "I"},
      kSeparator,
      {"Flip Horizontal", e(E::FlipHorizontal), "-"},
      {"Flip Vertical", e(E::FlipVertical), "+"},
      kSeparator,
      {"Move Left", e(E::MoveLeft), {}, kLeft},
      {"Move Right", e(E::MoveRight), {}, kRight},
      {"Move Up", e(E::MoveUp), {}, kUp},
      {"Move Down", e(E::MoveDown), {}, kDown}}},
    {"  Grid", {{"Hex", e(E::Hex), "6"}, {"Square", e(E::Square), "4"}}},
    {"  Help", {{"Help", e(E::Help), "?/"}}},
}};

// The command number at a place of a table; 0 when there is none.
int commandAt(const MenuTable& t, MenuChoice c) {
    if (c.menu < 1 || c.menu > 4) return 0;
    const auto& items = t[c.menu - 1].items;
    if (c.item < 1 || c.item > static_cast<int>(items.size())) return 0;
    return items[c.item - 1].command;
}

MenuChoice placeIn(const MenuTable& t, int command) {
    for (int m = 1; m <= 4; ++m) {
        const auto& items = t[m - 1].items;
        for (int k = 1; k <= static_cast<int>(items.size()); ++k)
            if (items[k - 1].command == command && command != 0) return {m, k};
    }
    return {};
}

// The command a key stands for in a table; `allowed` decides the items
// whose keys count only under a condition.
template <class Allowed>
int keyCommand(const MenuTable& t, std::string_view key, Allowed allowed) {
    if (key.empty()) return 0;
    const bool plain = key.size() == 1;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    for (const MenuDef& m : t)
        for (const MenuItemDef& item : m.items) {
            if (item.command == 0) continue;
            const bool hit = plain ? item.keys.find(c) != std::string_view::npos
                                   : (item.scan != 0 && key.back() == item.scan);
            if (hit) return allowed(item.when) ? item.command : 0;
        }
    return 0;
}

bool itemGrey(MenuSetId set, const MenuLook& look, int m, int k) {
    if (set == MenuSetId::Editor) return false;
    switch (gameCommandAt({m, k})) {
        case G::Undo:
        case G::UndoAll: return look.historyCount == 0;
        case G::Redo:
        case G::RedoAll: return look.redoCount == 0;
        case G::HighScore: return look.boardKind == BoardKind::custom;
        default: return false;
    }
}

bool itemChecked(MenuSetId set, const MenuLook& look, int m, int k) {
    if (set == MenuSetId::Editor) {
        const E c = editorCommandAt({m, k});
        return (c == E::Hex && look.hexGrid == 1) || (c == E::Square && look.hexGrid == 0);
    }
    return gameCommandAt({m, k}) == G::ShowAllMove && look.markState == 2;
}

}  // namespace

const MenuTable& gameMenuTable() { return kGameMenus; }
const MenuTable& editorMenuTable() { return kEditorMenus; }

void readMenus(MenuSet& inForce, MenuSetId set) {
    const MenuTable& t = set == MenuSetId::Game ? kGameMenus : kEditorMenus;
    inForce.set = set;
    for (int m = 0; m < 4; ++m) {
        Menu& menu = inForce.menus[m];
        menu.title = std::string(t[m].title);
        menu.items.clear();
        for (const MenuItemDef& item : t[m].items) menu.items.emplace_back(item.text);
    }
}

GameCommand gameCommandAt(MenuChoice c) { return static_cast<G>(commandAt(kGameMenus, c)); }
EditorCommand editorCommandAt(MenuChoice c) { return static_cast<E>(commandAt(kEditorMenus, c)); }
MenuChoice placeOf(GameCommand c) { return placeIn(kGameMenus, g(c)); }
MenuChoice placeOf(EditorCommand c) { return placeIn(kEditorMenus, e(c)); }
GameMenu menuOf(GameCommand c) { return static_cast<GameMenu>(placeOf(c).menu); }
EditorMenu menuOf(EditorCommand c) { return static_cast<EditorMenu>(placeOf(c).menu); }

int menuIndexAt(int x) { return floorDiv(x + 30, 96); }

int menuTitleX(int m) { return 96 * m + 18; }

bool inMenuStrip(int x, int y) { return 60 < y && y < 80 && 40 < x && x < 470; }

namespace {

// What a press can choose in the open pull-down of menu m: its items,
// then the titles of the bar, by their centres.
void offerPlaces(const MenuSet& inForce, int m) {
    std::vector<platform::Place> places;
    const auto& items = inForce.menus[m - 1].items;
    for (int k = 1; k <= static_cast<int>(items.size()); ++k)
        if (items[k - 1] != "-") places.push_back({96 * m + 42, 16 * k + 90});
    for (int t = 1; t <= 4; ++t) places.push_back({menuTitleX(t), 70});
    platform::choicePlaces(places);
}

}  // namespace

MenuChoice openPullDown(int x, const MenuSet& inForce, const MenuLook& look, void (*about)()) {
    for (;;) {
        const int m = menuIndexAt(x);
        if (m == 0) {
            if (about) about();
            return {};
        }
        // Presses right of the last title open nothing.
        if (m < 1 || m > 4) return {};
        const Menu& menu = inForce.menus[m - 1];
        const int count = static_cast<int>(menu.items.size());
        const int x0 = 96 * m - 28;
        const int yb = 16 * count + 104;
        std::optional<SavedArea> beneath(std::in_place, Rect{x0 - 1, 83, x0 + 142, yb + 1});
        fillBox(x0, 84, x0 + 140, yb, 0);
        drawPanel(x0, 84, x0 + 140, yb);
        for (int k = 1; k <= count; ++k) {
            const std::string& item = menu.items[k - 1];
            if (item == "-") {
                drawLine(x0, 16 * k + 86, x0 + 139, 16 * k + 86, currentColour);
                continue;
            }
            if (itemChecked(inForce.set, look, m, k)) {
                moveTextCursor(k + 6, 12 * m - 2);
                printText("\xfb ");
            }
            const bool grey = itemGrey(inForce.set, look, m, k);
            if (grey) setTextColour(8);
            moveTextCursor(k + 6, 12 * m);
            printText(item);
            if (grey) setTextColour(15);
        }
        offerPlaces(inForce, m);
        mouseShow();
        mouseShow();  // the guard hid it once more
        int buttons = 0;
        std::string key;
        while (!sessionEnding()) {
            buttons = mouseQuery(0);
            key = readKey();
            if (buttons != 0 || !key.empty()) break;
            idlePass(false);
        }
        platform::choicePlaces({});
        beneath.reset();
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

GameCommand gameKeyCommand(std::string_view key, int historyCount, int redoCount) {
    return static_cast<G>(keyCommand(kGameMenus, key, [&](KeyWhen when) {
        switch (when) {
            case KeyWhen::HasHistory: return historyCount > 0;
            case KeyWhen::HasRedo: return redoCount > 0;
            default: return true;
        }
    }));
}

EditorCommand editorKeyCommand(std::string_view key) {
    return static_cast<E>(keyCommand(kEditorMenus, key, [](KeyWhen) { return true; }));
}

}  // namespace vorendal
