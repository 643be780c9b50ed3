// A deal made as the game makes one ahead: board, setting, colours and
// way down, for the tests and the fuzz seeds.
#pragma once

#include "files/ready_deals.h"
#include "tests/model/played_games.h"
#include "solver/deal.h"

namespace vorendal::testing {

inline ReadyDeal madeDeal(int board, int colours, int level, double timeOfDay) {
    const Game g = preparedGame(board, colours, level);
    Dealer d;
    startDealing(d, g, timeOfDay);
    while (!stepDealing(d, 20'000, timeOfDay)) {
    }
    return readyDealOf(d.deal, d.line);
}

}  // namespace vorendal::testing
