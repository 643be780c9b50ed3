// The menu bar: two menu sets, pull-downs chosen with the mouse and the
// keys that stand for their items. Each set is one table of its menus and
// items; an item carries its command and its keys, so the menus put in
// force, the key translation and the screens' dispatch all come from the
// same table.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"
#include "platform/key_queue.h"

namespace vorendal {

// The game screen's commands.
enum class GameCommand {
    None,
    New, NewBoard, Open, OpenBoard, Save, SaveAs, Editor, Exit,
    Undo, Redo, UndoAll, RedoAll,
    Preference,
    ShowAllMove, HighScore, Help,
};

// The editor's commands.
enum class EditorCommand {
    None,
    New, Open, Save, SaveAs, Play, Exit,
    Fill, Invert, FlipHorizontal, FlipVertical, MoveLeft, MoveRight, MoveUp, MoveDown,
    Hex, Square,
    Help,
};

// When a key of an item stands for it.
enum class KeyWhen { Always, HasHistory, HasRedo };

// One item of a menu: its text ("-" a separator), its command (a
// GameCommand or EditorCommand as a number), the characters that choose it
// (upper case), and the scan code of an extended key that does.
struct MenuItemDef {
    std::string_view text;
    int command = 0;
    std::string_view keys = {};
    char scan = 0;
    KeyWhen when = KeyWhen::Always;
};
struct MenuDef {
    std::string_view title;
    std::vector<MenuItemDef> items;
};
using MenuTable = std::array<MenuDef, 4>;

const MenuTable& gameMenuTable();
const MenuTable& editorMenuTable();

// The menus in force, as the bar and the pull-downs show them: the titles
// and items of one set, read from its table.
enum class MenuSetId { Game, Editor };
struct Menu {
    std::string title;
    std::vector<std::string> items;  // item k is items[k - 1]; "-" a separator
};
struct MenuSet {
    MenuSetId set = MenuSetId::Game;
    std::array<Menu, 4> menus;
};
// Replaces the menus in force by those of `set`.
void readMenus(MenuSet& inForce, MenuSetId set);

// A place in a pull-down: menu 1..4 and item position, separators
// counted. menu 0 is no choice.
struct MenuChoice {
    int menu = 0;
    int item = 0;
};

// The menus of each set by name, numbered as MenuChoice::menu.
enum class GameMenu { None, Vorendal, Move, Option, Help };
enum class EditorMenu { None, Edit, Board, Grid, Help };

// The command of a place in a set; None for separators and no choice.
GameCommand gameCommandAt(MenuChoice c);
EditorCommand editorCommandAt(MenuChoice c);
// Where a command stands in its set's menus.
MenuChoice placeOf(GameCommand c);
MenuChoice placeOf(EditorCommand c);
// The menu a command stands in; None for None.
GameMenu menuOf(GameCommand c);
EditorMenu menuOf(EditorCommand c);

// What decides the look of the items when a pull-down opens, beside the
// set in force.
struct MenuLook {
    int historyCount = 0;
    int redoCount = 0;
    int markState = 0;
    BoardKind boardKind = BoardKind::custom;
    int hexGrid = 1;
};

// Menu index of a point in the click strip: 0 the emblem, 1..4 the titles.
int menuIndexAt(int x);
// The middle of menu m's title zone on the bar, in x.
int menuTitleX(int m);
bool inMenuStrip(int x, int y);

// Opens the pull-down of the menus in force under x (the pointer is
// hidden) and returns the item pressed, or no choice. A press on the
// emblem calls `about` (when given) and returns no choice. Any key closes
// the pull-down and chooses nothing.
MenuChoice openPullDown(int x, const MenuSet& inForce, const MenuLook& look, void (*about)() = nullptr);

// The key that opens the first pull-down from the keys (F10).
using platform::kMenuKey;

// Opens the pull-down of menu m (1..4) from the keys, nothing highlighted.
// Down and Up (or K and I) move a highlight over its items, the first step
// onto the first item; Left and Right (J and L) open the pull-down of the
// menu beside, round the bar, its first item highlighted; Enter, Space or
// Ctrl+C choose the highlighted item; Escape or F10 close it; other keys
// do nothing. A press acts as in a pull-down opened by a press. Each menu
// opened is said with its items, each highlighted item as it is reached.
MenuChoice openPullDownByKeys(int m, const MenuSet& inForce, const MenuLook& look, void (*about)() = nullptr);

// Keys as readKey gives them; letters in either case.
GameCommand gameKeyCommand(std::string_view key, int historyCount, int redoCount);
EditorCommand editorKeyCommand(std::string_view key);

}  // namespace vorendal
