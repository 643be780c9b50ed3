// The game screen's keys in one table: what each key does there. The
// game screen reads its keys through it; a controller's buttons and the
// page's touch controls stand for keys of this table.
#pragma once

#include <string_view>

#include "display/board_view.h"
#include "ui/menus.h"

namespace vorendal {

enum class GameKeyAct {
    Nothing,
    MenuBar,      // the first pull-down, stepped by the keys
    Hint,         // T
    Cursor,       // the board cursor moves (J L I K)
    CursorPress,  // Space: a press on the cursor's cell
    Command,      // a menu item's key
};

struct GameKey {
    GameKeyAct act = GameKeyAct::Nothing;
    CursorMove move = CursorMove::Left;       // for Cursor
    GameCommand command = GameCommand::None;  // for Command
};

// The letters of the game screen's own keys, read in either case.
struct CursorLetter {
    char letter;
    CursorMove move;
};
inline constexpr CursorLetter kCursorLetters[] = {
    {'J', CursorMove::Left}, {'L', CursorMove::Right}, {'I', CursorMove::Up}, {'K', CursorMove::Down}};
constexpr char kCursorPress = ' ';
constexpr char kHintLetter = 'T';

// What `key` (as readKey gives it) does on the game screen, with this
// much to undo and to redo: the menu key, T, the cursor's keys, and the
// menu items' keys that are in force.
GameKey gameScreenKey(std::string_view key, int historyCount, int redoCount);

}  // namespace vorendal
