// The game in progress: one record besides the board, and the names of
// levels and colour schemes.
#pragma once

#include <string>

namespace vorendal {

struct GameState {
    int boardNumber = -1;      // 1..30 built-in, 0 custom, -1 no game yet
    int hexGrid = 0;           // 1 hexagonal, 0 square (as after start-up)
    int gameColourCount = 6;   // 1, 3, 6, 7 (0 in the editor)
    int gameLevel = 3;         // 1..5 (0 in the editor)
    int primaryCount = 3;
    int colourShift = 0;       // 0, 2, 4
    int colourLimit = 6;       // highest code a jump may produce
    int scoreSlot = 0;         // high-score category 0..11
    int tileCount = 0;
    int moveCount = 0;
    int possibleCount = 0;
    int possibleReady = 0;
    int gameOver = 0;
    int solvedBefore = 0;
    int bestMoves = 0;
    int gameChanged = 0;
    float startTime = 0;       // the clock, seconds since midnight (model/clock.h)
    float clockTime = 0;
    float shownTime = 0;
    float lastMoveTime = 0;
    std::string currentFileName;
    // Where currentFileName lives when it is not in the game's folder (a
    // game given to the program at its start): "Save" writes it back there.
    std::string currentFilePath;
    std::string customBoardName;
};

// Entries 1..13; the level name of level L is entry L, the scheme name of
// colour count n is entry n + 6.
const std::string& nameTable(int entry);
const std::string& levelName(int level);
const std::string& schemeName(int colourCount);

// floor(n / 4 + 1.6): 1, 2, 3, 3 for 1, 3, 6, 7 colours.
int primaryCountFor(int colourCount);
// Highest code a jump may make: grey only under "Gray, too" (7 colours).
int colourLimitFor(int colourCount);
// High-score category of a colour count and level.
int scoreSlotFor(int colourCount, int level);

}  // namespace vorendal
