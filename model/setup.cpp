// Game set-up: the record of a new game and the random colouring of its
// board.
#include "model/setup.h"

#include <algorithm>
#include <cmath>

namespace vorendal {

namespace {

// floor(n * u): a whole number from 0 to n - 1.
int pick(Random& rng, int n) { return static_cast<int>(std::floor(n * nextReal(rng))); }

}  // namespace

void prepareNewGame(Game& g, int colourCount, int level, Random& rng) {
    GameState& s = g.state;
    if (s.setup.boardKind == BoardKind::builtIn) {
        // The template has to be loaded first, because the grid kind is read from its header
        // column. A custom board keeps the grid kind already set.
        loadLevel(g.board, s.setup.boardNumber);
        s.position.hexGrid = g.board.at(kHeaderCol, 1);
    }
    s.file.currentFileName.clear();
    s.file.currentFilePath.clear();
    s.progress.moveCount = 0;
    clearHistory(g.history);
    s.progress.solvedBefore = false;
    s.progress.gameOver = false;
    s.setup.gameColourCount = colourCount;
    s.setup.primaryCount = primaryCountFor(colourCount);
    // Gives 0, 2 or 4, drawn before colourBoard reseeds the generator.
    s.setup.colourShift = pick(rng, 3) * 2;
    s.position.colourLimit = colourLimitFor(colourCount);
    s.setup.gameLevel = level;
}

int shiftedColour(int colour, int colourShift) {
    colour += colourShift;
    // With a colour from 1 to 3 and a shift of at most 4 the sum never passes 7, so 1 is the only
    // value to wrap to: 3 + 4 becomes 1.
    return colour > 6 ? 1 : colour;
}

void colourBoard(Game& g, Random& rng, double timeOfDay) {
    GameState& s = g.state;
    Board& b = g.board;
    // The same time and the same set-up deal the same colours.
    seedRandom(rng, timeOfDay);
    clearTileList(g.tiles);
    s.position.tileCount = 0;
    const int n = s.setup.gameColourCount;
    const int level = s.setup.gameLevel;
    for (int r = 1; r <= lastRow(s.position.hexGrid); ++r) {
        const int last = rangeLast(b, r);
        for (int c = rangeFirst(b, r); c <= last; ++c) {
            if (b.at(c, r) == kNoCell) continue;
            if (s.setup.boardKind == BoardKind::custom)
                b.at(c, r) = static_cast<int16_t>(positionClass(b, s.position.hexGrid, c, r));
            addTile(g.tiles, {c, r});
            ++s.position.tileCount;
            // The position class is read before the colour overwrites it; levels 2 and 3 choose by
            // it.
            const int k = b.at(c, r);
            int colour;
            if (n < 4 || level >= 4) {
                colour = pick(rng, n) + 1;
                // At level 5 with n = 6, the share of odd colours falls from 1/2 to 1/2 x (0.6 +
                // 0.4 x 1/2) = 0.4, as a second draw may be odd again.
                const double again = nextReal(rng);  // drawn on every level
                // Odd colours are drawn again: the primaries, and grey too.
                if (level == 5 && colour % 2 == 1 && again < 0.4) colour = pick(rng, n) + 1;
            } else if (level == 1 || (level == 2 && k < 11) || (level == 3 && k == 9)) {
                // Picks of 0, 1 and 2 become the odd codes 1, 3 and 5.
                colour = pick(rng, s.setup.primaryCount) * 2 + 1;
            } else {
                colour = pick(rng, n) + 1;
            }
            if (n < 4) colour = shiftedColour(colour, s.setup.colourShift);
            b.at(c, r) = static_cast<int16_t>(colour);
        }
    }
}

}  // namespace vorendal
