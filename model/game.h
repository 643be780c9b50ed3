// The game in progress: one record besides the board, in parts, and the
// names of levels and colour schemes.
#pragma once

#include <string>

namespace vorendal {

// The board a game is on: none before the first game (and after an
// editor left without a board to play), one of the 30 built-in boards, or
// a custom one (an opened board, the editor's, or a game saved on such).
enum class BoardKind { none, builtIn, custom };

// Which board and scheme the game was set up with.
struct GameSetup {
    BoardKind boardKind = BoardKind::none;
    int boardNumber = 0;       // 1..30 on a built-in board, else 0 (as saved)
    int gameColourCount = 6;   // 1, 3, 6, 7 (0 in the editor)
    int gameLevel = 3;         // 1..5 (0 in the editor)
    int primaryCount = 3;
    int colourShift = 0;       // 0, 2, 4
    int scoreSlot = 0;         // high-score category 0..11
};

// What the rules read beside the board, and the counts kept of it.
struct GamePosition {
    int hexGrid = 0;           // 1 hexagonal, 0 square (as after start-up)
    int colourLimit = 6;       // highest code a jump may produce
    int tileCount = 0;
    int possibleCount = 0;     // tiles that can move, as far as counted
    bool possibleReady = false;  // the count is complete
};

// How far the play has come.
struct GameProgress {
    int moveCount = 0;
    bool gameOver = false;      // solved or stuck: the clock stands still
    bool solvedBefore = false;  // solved at least once: bestMoves holds
    int bestMoves = 0;
};

// The playing-time clock, seconds since midnight (model/clock.h).
struct GameClock {
    float startTime = 0;
    float clockTime = 0;
    float shownTime = 0;       // the time the status panel shows
    float lastMoveTime = 0;
};

// The file behind the game, and whether the game differs from it.
struct GameSource {
    std::string currentFileName;
    // Where currentFileName lives when it is not in the game's folder (a
    // game given to the program at its start): "Save" writes it back there.
    std::string currentFilePath;
    std::string customBoardName;
    bool gameChanged = false;  // changes not saved
};

struct GameState {
    GameSetup setup;
    GamePosition position;
    GameProgress progress;
    GameClock clock;
    GameSource file;
};

// The set-up's board, kind and number together.
void setBuiltInBoard(GameSetup& s, int number);  // number 1..30
void setCustomBoard(GameSetup& s);
void setNoBoard(GameSetup& s);
// The number as a saved game holds it: 0 a custom board, 1..30 built-in.
void setBoardAsSaved(GameSetup& s, int number);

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
