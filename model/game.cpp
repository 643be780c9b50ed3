// Names of levels and colour schemes; the per-game numbers derived from
// the colour count and level.
#include "model/game.h"

#include <cmath>

namespace vorendal {

namespace {

const std::string kNames[14] = {
    "",        "Easier", "Easy",      "Normal", "Hard", "Harder",  "",
    "Single",  "",       "2 Primary", "",       "",     "Rainbow", "Gray, too",
};

// Nearest whole number, halves to the even neighbour.
int roundHalfEven(double x) {
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff > 0.5) return static_cast<int>(down) + 1;
    if (diff < 0.5) return static_cast<int>(down);
    // Exactly halfway: 0.5 goes down to 0 and 1.5 up to 2. A negative odd floor leaves remainder
    // -1, which also counts as odd, so -0.5 gives 0.
    const int d = static_cast<int>(down);
    return d % 2 == 0 ? d : d + 1;
}

}  // namespace

void setBuiltInBoard(GameSetup& s, int number) {
    s.boardKind = BoardKind::builtIn;
    s.boardNumber = number;
}

void setCustomBoard(GameSetup& s) {
    s.boardKind = BoardKind::custom;
    s.boardNumber = 0;
}

void setNoBoard(GameSetup& s) {
    s.boardKind = BoardKind::none;
    s.boardNumber = 0;
}

void setBoardAsSaved(GameSetup& s, int number) {
    // Only 0 is singled out; any other number is stored as a built-in board without a range check,
    // so the caller must pass 1..30.
    if (number == 0)
        setCustomBoard(s);
    else
        setBuiltInBoard(s, number);
}

const std::string& nameTable(int entry) {
    // Numbers outside the table get entry 0, so the returned reference is valid for any argument.
    if (entry < 1 || entry > 13) return kNames[0];
    return kNames[entry];
}

const std::string& levelName(int level) { return nameTable(level); }

const std::string& schemeName(int colourCount) { return nameTable(colourCount + 6); }

int primaryCountFor(int colourCount) {
    return static_cast<int>(std::floor(colourCount / 4.0 + 1.6));
}

int colourLimitFor(int colourCount) { return colourCount == 7 ? 7 : 6; }

int scoreSlotFor(int colourCount, int level) {
    // Below four colours the level is ignored: 1 colour gives slot 0 and 3 colours slot 1. With
    // levels 1..5, 6 colours then fill slots 2..6 (30 + 1 - 29 = 2) and 7 colours slots 7..11.
    if (colourCount < 4) return roundHalfEven((colourCount - 1) / 2.0);
    return 5 * colourCount + level - 29;
}

}  // namespace vorendal
