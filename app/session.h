// A session: one run of the program, from start-up to its end, as one
// record that the dispatcher hands to every screen and command: the game
// in progress and the marks on its board, the menus in force, the
// dialogs' buttons, the live preferences, the random source and the
// search behind the hint with its budget.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/hint_search.h"
#include "display/board_view.h"
#include "files/preferences.h"
#include "files/start_file.h"
#include "model/random.h"
#include "model/rules.h"
#include "solver/deal.h"
#include "ui/dialogs.h"
#include "ui/menus.h"

namespace vorendal {

struct Session {
    Game game;
    BoardView view;
    MenuSet menus;  // the menus in force: the game's, the editor's while it runs
    ButtonTable buttons;  // the open dialog's buttons, by id; each dialog empties it first
    Preferences preferences = defaultPreferences;
    Random randomSource;
    HintSearch hintSearch;
    HintBudget hintBudget;
    DealBudget dealBudget{.threads = 0};  // a new game's deal; 0 threads: every core
    StartFile startFile;  // opened after the title in place of the main menu
    // Solvable deals where VORENDAL.OPT does not say (tests of the
    // colouring itself start without them).
    bool solvableDealsByDefault = true;
};

// The current time of day as the game keeps it.
float now();

// The drawing surface's state and the input's close request back to
// their start, for a fresh session.
void resetScreenState();

}  // namespace vorendal
