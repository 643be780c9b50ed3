// Game set-up: a new game from a board template under the colour scheme
// and level of the preferences.
#pragma once

#include "model/random.h"
#include "model/rules.h"

namespace vorendal {

// Fills the game record for a new game on the set-up's board (a built-in
// one loads its template, a custom one keeps the board as it is): counts,
// flags, colour scheme, level and colour shift. Does not colour the board.
void prepareNewGame(Game& g, int colourCount, int level, Random& rng);

// The colour a tile of a scheme of fewer than four colours ("Single",
// "2 Primary") is dealt: the colour drawn, moved on by the game's colour
// shift, past the sixth back to the first.
int shiftedColour(int colour, int colourShift);

// Reseeds rng from the time of day (seconds since midnight), then colours
// every tile position at random by scheme and level, rebuilding the tile
// list and the tile count. On a custom board every cell of the outline
// (empty or not) becomes a tile position again.
void colourBoard(Game& g, Random& rng, double timeOfDay);

}  // namespace vorendal
