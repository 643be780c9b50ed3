// The browser version's game that is never lost: kept whenever the page
// goes away or "Exit" is chosen, and offered back on the next visit; and
// the saved games and boards the player brings onto the page, opened.
// The browser version builds web_keep.cpp; the desktop's page_none.cpp
// passes every screen through unchanged.
#pragma once

#include "app/screens.h"
#include "app/session.h"

namespace vorendal {

// Where the dispatcher goes first once start-up is done (`next`). The
// page keeps the game in progress from now on, while the game screen
// runs, and hands the files brought onto it to the screens
// (ui/brought_in.h). On the main menu's way, a file brought in by then
// (the page launched with it) opens in its place; else the page asks
// whether to go on with the most recent game that a page now gone kept
// and no open page holds: Yes puts it on the game screen as it was,
// clock included (ContinueGame), kept as this page's own; No drops it.
Screen startPage(Session& session, Screen next);

// The screen the dispatcher runs for `next`. "Exit" on the page keeps the
// game in progress and goes back to the title; once the player clicks,
// the page asks of the kept game as a new page does (the one just kept,
// unless it was not worth keeping), then the main menu: a page never
// ends. The page learns whether the game screen runs, the game to keep.
Screen pageScreen(Session& session, Screen next);

}  // namespace vorendal
