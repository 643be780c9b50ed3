// Deals made ahead with what the machine has to spare: for every built-in
// board under the setting new games are dealt with, one colouring known
// solvable, kept in VORENDAL.RDY, so that a new game starts at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/ready_deals.h"
#include "model/random.h"
#include "solver/deal.h"

namespace vorendal {

struct DealsAhead {
    std::vector<ReadyDeal> ready;
    bool loaded = false;  // VORENDAL.RDY read
    Dealer dealer;
    int board = 0;        // the board being dealt, 0 none
    int lastTaken = 0;    // the board of the last new game: its deal is made first
    int colourCount = 0;
    int level = 0;
    Random random;
    std::vector<std::array<int, 3>> givenUp;  // board, colours, level: none found this run
};

// How each deal made ahead is searched: one thread, a small table.
DealBudget aheadBudget();

// Whether a board lacks its ready deal under this setting.
bool aheadWanted(DealsAhead& a, int colourCount, int level);

// Up to `nodes` positions of work on the next missing deal; a deal found
// is kept and the file written.
void aheadPiece(DealsAhead& a, int colourCount, int level, int64_t nodes, double timeOfDay);

// The ready deal for a board and setting, taken out of the store (and the
// file), when there is one. That board's next deal is made first.
std::optional<ReadyDeal> takeReadyDeal(DealsAhead& a, int boardNumber, int colourCount, int level);

}  // namespace vorendal
