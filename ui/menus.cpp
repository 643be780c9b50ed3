#include "ui/menus.h"

#include <cctype>
#include <optional>

#include "display/canvas.h"
#include "model/floor_div.h"
#include "platform/platform.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {

namespace {

using G = GameCommand;
using E = EditorCommand;

constexpr int g(G c) { return static_cast<int>(c); }
constexpr int e(E c) { return static_cast<int>(c); }

// Its command stays 0, so a separator reads as None and matches no key.
const MenuItemDef kSeparator{"-"};

// Each character of a key string stands for the item by itself: "X\x1b" answers to X and to
// Escape. The arrow items have a scan code instead, and a condition that keyCommand asks about.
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

// The "-" of Flip Horizontal is a key; only an item whose text is "-" is a separator. The arrows
// here carry no condition.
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
    // Places outside the table give 0, so a caller may pass an empty choice. In the game set {1,
    // 3} is a separator and also gives 0, while {1, 4} is Open.
    if (c.menu < 1 || c.menu > 4) return 0;
    const auto& items = t[c.menu - 1].items;
    if (c.item < 1 || c.item > static_cast<int>(items.size())) return 0;
    return items[c.item - 1].command;
}

// The test against 0 keeps None from being found at the first separator, whose command is 0 too.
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
    // An extended key has two characters, 0 and the scan code, so the length tells the two kinds
    // apart.
    const bool plain = key.size() == 1;
    // The cast matters for characters above 127, which toupper may not be given as negative
    // values.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    for (const MenuDef& m : t)
        for (const MenuItemDef& item : m.items) {
            if (item.command == 0) continue;
            const bool hit = plain ? item.keys.find(c) != std::string_view::npos
                                   : (item.scan != 0 && key.back() == item.scan);
            // The first item that matches settles the key, even when its condition fails; later
            // items are not tried.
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
// The cast relies on GameMenu listing the menus in table order from 1; a command without a place
// gives menu 0, which is None.
GameMenu menuOf(GameCommand c) { return static_cast<GameMenu>(placeOf(c).menu); }
EditorMenu menuOf(EditorCommand c) { return static_cast<EditorMenu>(placeOf(c).menu); }

// Each title is 96 pixels wide: x from 66 to 161 gives 1, and 162 starts 2. Within the strip, 41
// to 65 is the emblem, and from 450 on the result is 5, which openPullDown turns away.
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

// The pull-down of menu m: its box from x0 to x0 + 140, 84 to yb.
struct PullDown {
    int m;
    int count;
    int x0;
    int yb;
};

PullDown pullDownOf(const MenuSet& inForce, int m) {
    const int count = static_cast<int>(inForce.menus[m - 1].items.size());
    return {m, count, 96 * m - 28, 16 * count + 104};
}

bool isSeparator(const MenuSet& inForce, int m, int k) { return inForce.menus[m - 1].items[k - 1] == "-"; }

// Item k on its row (k + 6), with its check mark, grey or white.
void drawItem(const MenuSet& inForce, const MenuLook& look, const PullDown& p, int k) {
    const std::string& item = inForce.menus[p.m - 1].items[k - 1];
    if (item == "-") {
        drawLine(p.x0, 16 * k + 86, p.x0 + 139, 16 * k + 86, currentColour);
        return;
    }
    if (itemChecked(inForce.set, look, p.m, k)) {
        moveTextCursor(k + 6, 12 * p.m - 2);
        printText("\xfb ");
    }
    const bool grey = itemGrey(inForce.set, look, p.m, k);
    if (grey) setTextColour(8);
    moveTextCursor(k + 6, 12 * p.m);
    printText(item);
    if (grey) setTextColour(15);
}

// The highlight of the keys on item k: its row inside the box, black
// turned white and white black (a grey item stays grey, on white).
void drawHighlight(const PullDown& p, int k) {
    const int top = 16 * (k + 5);
    for (int y = top; y < top + 16; ++y)
        for (int x = p.x0 + 2; x <= p.x0 + 138; ++x) {
            const int c = getPixel(x, y);
            if (c == 0 || c == 15) setPixel(x, y, 15 - c);
        }
}

// Item k drawn again as the pull-down shows it, without the highlight.
void clearHighlight(const MenuSet& inForce, const MenuLook& look, const PullDown& p, int k) {
    const int top = 16 * (k + 5);
    fillBox(p.x0 + 1, top, p.x0 + 139, top + 15, 0);
    drawItem(inForce, look, p, k);
}

std::string trimmed(std::string_view s) {
    const size_t from = s.find_first_not_of(' ');
    return from == std::string_view::npos ? "" : std::string(s.substr(from));
}

// Item k for a screen reader: its text, and "checked" or "grey".
std::string itemWords(const MenuSet& inForce, const MenuLook& look, int m, int k) {
    std::string words = inForce.menus[m - 1].items[k - 1];
    if (itemChecked(inForce.set, look, m, k)) words += ", checked";
    if (itemGrey(inForce.set, look, m, k)) words += ", grey";
    return words;
}

// The menu as it opens by a key: its title and its items.
void sayMenu(const MenuSet& inForce, const MenuLook& look, int m) {
    std::string words = trimmed(inForce.menus[m - 1].title) + " menu:";
    const int count = static_cast<int>(inForce.menus[m - 1].items.size());
    for (int k = 1, said = 0; k <= count; ++k)
        if (!isSeparator(inForce, m, k)) words += (said++ ? "; " : " ") + itemWords(inForce, look, m, k);
    platform::announce(words);
}

// The next item from k (0 none) that is no separator, down (+1) or up
// (-1); from none the first; at the end k stays.
int nextItem(const MenuSet& inForce, int m, int k, int way) {
    const int count = static_cast<int>(inForce.menus[m - 1].items.size());
    if (k == 0) way = 1;
    for (int j = k + way; j >= 1 && j <= count; j += way)
        if (!isSeparator(inForce, m, j)) return j;
    return k;
}

// What a key does in a pull-down opened by the keys.
enum class StepKey { None, Down, Up, Left, Right, Choose, Close };

StepKey stepKey(const std::string& key) {
    if (key == kMenuKey) return StepKey::Close;
    if (key.size() != 1) {
        switch (key.back()) {
            case kDown: return StepKey::Down;
            case kUp: return StepKey::Up;
            case kLeft: return StepKey::Left;
            case kRight: return StepKey::Right;
            default: return StepKey::None;
        }
    }
    switch (std::toupper(static_cast<unsigned char>(key[0]))) {
        case 'K': return StepKey::Down;
        case 'I': return StepKey::Up;
        case 'J': return StepKey::Left;
        case 'L': return StepKey::Right;
        case ' ': case kEnter: case kCtrlC: return StepKey::Choose;
        case kEscape: return StepKey::Close;
        default: return StepKey::None;
    }
}

// The pull-downs from menu index m on: opened by a press (any key closes
// it) or by the keys, which step a highlight over the items (`lit`, 0
// none) and to the menus beside. A press on another title opens that one
// as a press does.
MenuChoice runPullDowns(int m, bool byKeys, int lit, const MenuSet& inForce, const MenuLook& look, void (*about)()) {
    for (;;) {
        if (m == 0) {
            if (about) about();
            return {};
        }
        // Presses right of the last title open nothing.
        if (m < 1 || m > 4) return {};
        const PullDown p = pullDownOf(inForce, m);
        std::optional<SavedArea> beneath(std::in_place, Rect{p.x0 - 1, 83, p.x0 + 142, p.yb + 1});
        fillBox(p.x0, 84, p.x0 + 140, p.yb, 0);
        drawPanel(p.x0, 84, p.x0 + 140, p.yb);
        for (int k = 1; k <= p.count; ++k) drawItem(inForce, look, p, k);
        if (byKeys) {
            sayMenu(inForce, look, m);
            if (lit != 0) {
                drawHighlight(p, lit);
                platform::announce(itemWords(inForce, look, m, lit));
            }
        } else {
            offerPlaces(inForce, m);
        }
        mouseShow();
        mouseShow();  // the guard hid it once more
        int buttons = 0;
        std::string key;
        StepKey step = StepKey::None;
        while (!sessionEnding()) {
            buttons = mouseQuery(0);
            key = readKey();
            if (buttons != 0) break;
            if (key.empty()) {
                idlePass(false);
                continue;
            }
            if (!byKeys) break;
            step = stepKey(key);
            if (step == StepKey::Down || step == StepKey::Up) {
                const int next = nextItem(inForce, m, lit, step == StepKey::Down ? 1 : -1);
                mouseHide();
                if (next != lit && lit != 0) clearHighlight(inForce, look, p, lit);
                if (next != lit) drawHighlight(p, next);
                mouseShow();
                lit = next;
                platform::announce(itemWords(inForce, look, m, lit));
                continue;
            }
            if (step == StepKey::Choose && lit == 0) continue;
            if (step != StepKey::None) break;
        }
        platform::choicePlaces({});
        beneath.reset();
        if (sessionEnding()) return {};
        if (!key.empty() && buttons == 0) {
            switch (step) {
                case StepKey::Choose: return {m, lit};
                case StepKey::Left:
                case StepKey::Right:
                    m = (m + (step == StepKey::Right ? 0 : 2)) % 4 + 1;
                    lit = nextItem(inForce, m, 0, 1);
                    continue;
                default: return {};
            }
        }
        // A key read in the same step as a press: the press is dropped too.
        if (!key.empty() && !byKeys) return {};
        const int x2 = mouseQuery(1);
        const int y2 = mouseQuery(2);
        const int item = floorDiv(y2 - 82, 16);
        waitRelease();
        if (inMenuStrip(x2, y2) && menuIndexAt(x2) != m) {
            m = menuIndexAt(x2);
            byKeys = false;
            lit = 0;
            continue;
        }
        if (p.x0 < x2 && x2 < p.x0 + 140 && 1 <= item && item <= p.count) return {m, item};
        return {};
    }
}

}  // namespace

MenuChoice openPullDown(int x, const MenuSet& inForce, const MenuLook& look, void (*about)()) {
    return runPullDowns(menuIndexAt(x), false, 0, inForce, look, about);
}

MenuChoice openPullDownByKeys(int m, const MenuSet& inForce, const MenuLook& look, void (*about)()) {
    return runPullDowns(m, true, 0, inForce, look, about);
}

// The conditions follow the greying of the items: with a historyCount of 0, Left and Up give None.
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
