// The main menu: the 30 built-in boards as dot previews and a row of six
// buttons. runMainMenu draws it and returns what the player chose;
// carrying the choice out is the caller's.
#pragma once

#include <string_view>

namespace vorendal {

enum MainMenuChoice {
    kMenuOpenGame = 1,
    kMenuOpenBoard = 2,
    kMenuEditBoard = 3,
    kMenuPreference = 4,
    kMenuHelp = 5,
    kMenuExit = 6,
    kMenuFirstBoard = 7,  // 7..36: board choice - 6
    kMenuLastBoard = 36,
};

inline bool isBoardChoice(int choice) {
    return choice >= kMenuFirstBoard && choice <= kMenuLastBoard;
}
inline int boardOfChoice(int choice) { return choice - (kMenuFirstBoard - 1); }

// The frame of the keys over the main menu's grid of 6 columns and 6 rows:
// the five rows of previews and the row of buttons (row 5, column j over
// button 6 - j). The first key shows it on board 1; the pointer moved
// takes it off the screen, and the next key shows it where it stood.
// seenX and seenY: where the pointer was at the last key.
struct MainMenuFrame {
    int col = 0;
    int row = 0;
    bool shown = false;
    int seenX = 0;
    int seenY = 0;
};

// Draws the main menu and waits for a choice as waitForMainMenuChoice
// does. The previews are drawn from boards of their own; the game's board
// is not touched. kMenuExit, without drawing, when a close of the window
// is pending.
int runMainMenu();

// Waits for a choice on the main menu that is on the screen: a press on a
// preview or a button, chosen where the button went down, one of the
// keys O D E P ? / X and Escape, or Space or Enter on what the frame of
// the keys (J L I K and the arrows) stands on. Only a press that begins on the menu
// counts: a button already down when it starts is ignored until it is
// released; a key read while a button is down is dropped. Leaves the
// pointer hidden. kMenuExit when the session ends or the window is closed
// (the close is taken).
int waitForMainMenuChoice();

// The choice of a press at (x, y); 0 outside the previews and the buttons.
int mainMenuChoiceAt(int x, int y);
// The choice of a key; 0 for any other key.
int mainMenuChoiceOfKey(std::string_view key);

}  // namespace vorendal

#include "app/screens.h"
#include "app/session.h"

namespace vorendal {

// The main menu as a place: runs it and carries the choice out. Opening a
// game or a board that is cancelled or refused stays on the menu, or goes
// back to the game in progress when there is one.
Screen mainMenuLoop(Session& session);

}  // namespace vorendal
