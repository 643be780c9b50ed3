// The game the browser page keeps when it goes away, and offers back:
// its record, what decides keeping, and which kept game a new page
// offers. Plain functions, the same on every machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/game_file.h"
#include "model/game.h"
#include "files/preferences.h"

namespace vorendal {

// Only a game under way is kept: a finished one, or one not yet begun, goes.
bool worthKeeping(const GameProgress& p);

// The kept record of the game on the game screen at time of day `t`: a
// line of the clock's milliseconds, whether the game had changed and its
// file name, then the saved game's own text. "" when it is not worth
// keeping.
std::string keptText(const Game& game, float t);

struct KeptGame {
    long milliseconds = 0;
    int changed = 0;
    std::string fileName;
    SavedGame game;
};

// A kept record read back; nothing when it is not one whole.
std::optional<KeptGame> readKept(std::string_view text, const Preferences& preferences);

// The kept game taken back at time of day `t`, as it was: board, moves,
// clock to the millisecond, whether it had changed, its file name. The
// caller clears the marks and draws.
void takeBackKept(Game& game, const KeptGame& kept, float t);

// One kept game the page's storage holds: whose it is, when it was kept
// (milliseconds of the browser's clock; 0 for one an older page kept) and
// whether an open page holds it.
struct KeptEntry {
    std::string id;
    long long keptAt = 0;
    bool held = false;
};

// The list as the page gives it: a line "ID KEPT_AT HELD" (HELD 1 or 0)
// for each; broken lines are left out.
std::vector<KeptEntry> readKeptList(std::string_view text);

// The kept game a new page offers: the most recent that no open page
// holds. Nothing when there is none.
std::optional<KeptEntry> keptToOffer(const std::vector<KeptEntry>& entries);

}  // namespace vorendal
