/*
 * Keeps a store of solvable deals and fills its gaps in small slices of search. Repeated
 * aheadPiece calls choose a board, start the dealer on it and step it until it finds a deal or
 * gives up. takeReadyDeal hands a stored deal out and steers which board is dealt next. The file
 * is read at first need and rewritten whenever the store changes.
 */
#include "app/deals_ahead.h"

#include "model/setup.h"

namespace vorendal {

namespace {

// Reads the file once; from then on the list in memory is the one that counts.
void load(DealsAhead& a) {
    if (a.loaded) return;
    a.ready = loadReadyDeals();
    a.loaded = true;
}

bool hasDeal(const DealsAhead& a, int board, int colourCount, int level) {
    for (const ReadyDeal& d : a.ready)
        if (dealFor(d, board, colourCount, level)) return true;
    return false;
}

bool givenUp(const DealsAhead& a, int board, int colourCount, int level) {
    for (const auto& g : a.givenUp)
        if (g[0] == board && g[1] == colourCount && g[2] == level) return true;
    return false;
}

// The board whose deal was last taken first: its next game comes soonest.
int missingBoard(DealsAhead& a, int colourCount, int level) {
    load(a);
    // Zero means no game has asked for a deal yet, so the boards are tried in number order.
    const int first = a.lastTaken;
    if (first != 0 && !hasDeal(a, first, colourCount, level) && !givenUp(a, first, colourCount, level)) return first;
    for (int board = 1; board <= 30; ++board)
        if (!hasDeal(a, board, colourCount, level) && !givenUp(a, board, colourCount, level)) return board;
    return 0;
}

}  // namespace

DealBudget aheadBudget() {
    DealBudget b;
    b.threads = 1;
    b.tableBits = 16;
    return b;
}

bool aheadWanted(DealsAhead& a, int colourCount, int level) {
    // With a colour count of 0 the test stops here, before the file is read.
    return colourCount != 0 && a.ready.size() < kMostReadyDeals && missingBoard(a, colourCount, level) != 0;
}

void aheadPiece(DealsAhead& a, int colourCount, int level, int64_t nodes, double timeOfDay) {
    // A search in hand is dropped for a new one when the setting has changed or its board has
    // gained a deal.
    if (a.board == 0 || a.colourCount != colourCount || a.level != level ||
        hasDeal(a, a.board, colourCount, level)) {
        a.board = missingBoard(a, colourCount, level);
        if (a.board == 0) return;
        a.colourCount = colourCount;
        a.level = level;
        Game g;
        setBuiltInBoard(g.state.setup, a.board);
        prepareNewGame(g, colourCount, level, a.random);
        startDealing(a.dealer, g, timeOfDay, aheadBudget());
    }
    if (!stepDealing(a.dealer, nodes, timeOfDay)) return;
    if (a.dealer.gaveUp) {
        // Remembered in memory, so missingBoard passes over this board under this setting.
        a.givenUp.push_back({a.board, colourCount, level});
        a.board = 0;
        a.dealer = Dealer{};
        return;
    }
    a.ready.push_back(readyDealOf(a.dealer.deal, a.dealer.line));
    a.board = 0;
    a.dealer = Dealer{};  // its memory goes
    writeReadyDeals(a.ready);
}

std::optional<ReadyDeal> takeReadyDeal(DealsAhead& a, int boardNumber, int colourCount, int level) {
    load(a);
    // Noted even when no deal is found below.
    a.lastTaken = boardNumber;
    for (auto it = a.ready.begin(); it != a.ready.end(); ++it) {
        if (!dealFor(*it, boardNumber, colourCount, level)) continue;
        // Copied first, because erase makes the iterator invalid.
        ReadyDeal d = *it;
        a.ready.erase(it);
        writeReadyDeals(a.ready);
        return d;
    }
    return std::nullopt;
}

}  // namespace vorendal
