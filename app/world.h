// The process-wide state of the game, in one place: the game in progress,
// the live preferences and the random source. The drawing state, the
// board view, the toolkit and the menus keep theirs in their own records;
// resetWorld() puts every one of them back to its start.
#pragma once

#include "files/preferences.h"
#include "model/random.h"
#include "model/rules.h"

namespace vorendal {

extern Game game;
extern Preferences preferences;
extern Random randomSource;

// The current time of day as the game keeps it.
float now();

void resetWorld();

}  // namespace vorendal
