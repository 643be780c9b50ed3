// The board editor: a board drawn cell by cell, transformed, saved,
// opened and handed to the game.
#pragma once

#include "display/board_view.h"
#include "files/preferences.h"
#include "model/rules.h"
#include "ui/dialogs.h"
#include "ui/menus.h"

namespace vorendal {

// Where the player goes from the editor.
enum class EditorExit {
    Play,      // a new game on the edited board (a custom board, playing form)
    Opened,    // a saved game brought in, opened on the game screen
    MainMenu,  // "Play" with 2 tiles or fewer (no board)
    Exit,      // the program ends
    Quit,      // the session is over
};

// Enters the editor with the board on the screen as its board and runs it
// until the player leaves. The editor's menus are in force while it runs,
// the game's again from "Play" on; its dialogs draw their buttons into
// `buttons`. A file brought in (ui/brought_in.h) leaves it, after the
// save question: a board for a new game on it ("Play"), a game opened.
EditorExit enterEditor(Game& g, BoardView& v, MenuSet& menus, ButtonTable& buttons, const Preferences& prefs);

void drawEditorScreen(const MenuSet& menus, const Game& g, BoardView& v);
void showTileCount(const GamePosition& p);

}  // namespace vorendal
