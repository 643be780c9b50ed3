// The cuts: facts of the rules that prove a position hopeless without
// searching it. Each must hold on every board: a cut that fires on a
// solvable position makes the solver call it unsolvable.
#pragma once

#include <cstdint>

#include "solver/position.h"
#include "solver/solver.h"

namespace vorendal::solver {

// The first cut that proves p hopeless, Cut::None when none does. The
// far-groups cut looks only at positions of at most groupTiles tiles.
Cut findCut(const Position& p, int groupTiles);

// The classes of cells that can never be cleared, from the colours each
// class holds (a mask of codes) and its frozen tiles; two or more prove
// the position hopeless. Cells and colour limit are p's.
int strandedClasses(const Position& p, const uint8_t present[4], const int classFrozen[4]);

// Whether the colours on the board (a mask of codes) fall into two or more
// kinds that never play with one another, under the colour limit.
bool colourGroupsApart(uint8_t colours, int limit);

}  // namespace vorendal::solver
