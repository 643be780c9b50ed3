// Deals made ahead: for each built-in board and setting, one colouring
// already known solvable with its way down, so that a new game on it
// needs no wait. VORENDAL.RDY keeps them across runs, one line a deal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/rules.h"

namespace vorendal {

constexpr const char* kReadyDealsFile = "VORENDAL.RDY";
// 30 boards by 12 settings, with room.
constexpr size_t kMostReadyDeals = 400;
constexpr size_t kLargestReadyDealsFile = 1 << 20;

struct ReadyDeal {
    int boardNumber = 0;  // 1..30
    int colourCount = 6;
    int level = 3;
    int colourShift = 0;
    Board board;          // the template with its tiles coloured
    std::vector<Jump> line;  // a way down to one tile
};

// The deal of a game just dealt on a built-in board (its board, setting,
// colour shift and colours) with its way down.
ReadyDeal readyDealOf(const Game& dealt, const std::vector<Jump>& line);

// Whether a deal is for this board and setting.
bool dealFor(const ReadyDeal& d, int boardNumber, int colourCount, int level);

// The game a deal starts, as a new game on its board: template loaded,
// set-up filled, tiles coloured and listed. Empty when the deal does not
// fit its board (a tile off the template, a template position without a
// tile, a colour the scheme cannot make) or its line does not solve it.
std::optional<Game> gameOfDeal(const ReadyDeal& d);

// The deals of a file's text, each one checked as gameOfDeal checks it;
// lines that fail are left out, and so are later deals for a board and
// setting that has one already.
std::vector<ReadyDeal> parseReadyDeals(std::string_view text);
std::string readyDealsText(const std::vector<ReadyDeal>& deals);

// VORENDAL.RDY read as parseReadyDeals reads it (none when it is missing
// or unreadable), and written whole.
std::vector<ReadyDeal> loadReadyDeals();
bool writeReadyDeals(const std::vector<ReadyDeal>& deals);

}  // namespace vorendal
