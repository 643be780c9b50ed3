// A deal made as the game makes one ahead: board, setting, colours and
// way down, for the tests and the fuzz seeds.
#pragma once

#include "files/ready_deals.h"
#include "model/setup.h"
#include "solver/deal.h"

namespace vorendal::testing {

inline ReadyDeal madeDeal(int board, int colours, int level, double timeOfDay) {
    Game g;
    Random rng;
    setBuiltInBoard(g.state.setup, board);
    prepareNewGame(g, colours, level, rng);
    Dealer d;
    startDealing(d, g, timeOfDay);
    while (!stepDealing(d, 20'000, timeOfDay)) {
    }
    return readyDealOf(d.deal, d.line);
}

}  // namespace vorendal::testing
