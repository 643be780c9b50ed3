// The menu bar: two menu sets, pull-downs chosen with the mouse and the
// keys that stand for their items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorendal {

struct Menu {
    std::string title;
    std::vector<std::string> items;  // item k is items[k - 1]; "-" a separator
};

struct MenuSet {
    Menu menus[4];
};
extern MenuSet menuSet;

enum class MenuSetId { Game, Editor };
void readMenus(MenuSetId set);

// A command: menu 1..4 and item position, separators counted. menu 0 is
// no command.
struct Command {
    int menu = 0;
    int item = 0;
};

// What decides the look of the items when a pull-down opens.
struct MenuLook {
    bool editor = false;
    int historyCount = 0;
    int redoCount = 0;
    int markState = 0;
    int boardNumber = 0;
    int hexGrid = 1;
};

// Menu index of a point in the click strip: 0 the emblem, 1..4 the titles.
int menuIndexAt(int x);
bool inMenuStrip(int x, int y);

// Opens the pull-down under x (the pointer is hidden) and returns the item
// pressed, or no command. A press on the emblem calls `about` (when given)
// and returns no command.
Command openPullDown(int x, const MenuLook& look, void (*about)() = nullptr);

Command gameKeyCommand(std::string_view key, int historyCount, int redoCount);
Command editorKeyCommand(std::string_view key);

}  // namespace vorendal
