// The browser version's game that is never lost: kept whenever the page
// goes away or "Exit" is chosen, and offered back on the next visit; and
// the saved games and boards the player brings onto the page. Built into
// the browser version only.
#pragma once

#include "app/screens.h"
#include "app/session.h"

namespace vorendal {

// The page keeps the game in progress from now on, while the game screen
// runs (gameOnScreen); on other screens it leaves what was kept alone. A
// .TGM or .BRD brought onto the page is stored when its reader takes it,
// and refused with "Can't load file." otherwise.
void startPageServices(const Session& session);
void setGameOnScreen(bool onScreen);

// Asks whether to go on with the game an earlier visit kept: Yes puts it
// on the game screen as it was, clock included (ContinueGame); No drops
// it. MainMenu without a kept game.
Screen offerKeptGame(Session& session);

// "Exit" in the browser: the game in progress kept, back to the title;
// the main menu once the player clicks.
Screen exitToTitle();

}  // namespace vorendal
