// What the hint's search has learnt about the game in play: the positions
// known to be solvable, each with the next move of a way down from it, and
// the positions proved lost. They are facts about positions (the cells,
// the grid and the colour limit; not the header column, which a saved game
// fills), so undo, redo and opening a game keep
// the record true; a new game starts it afresh.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/board.h"
#include "model/rules.h"

namespace vorendal {

struct KnownPosition {
    Board board;
    int hexGrid = 0;
    int colourLimit = 0;
    bool solvable = false;     // else proved lost
    std::optional<Jump> next;  // of a way down; none on one tile
};

struct HintRecord {
    std::unordered_multimap<uint64_t, KnownPosition> positions;  // by positionKey
};

// The positions a record holds at most; past them it learns nothing more.
constexpr size_t kMostKnownPositions = 200'000;

// A game on a position, its tile list built: for a search to start from
// or a line to be played on.
Game gameOn(const Board& board, int hexGrid, int colourLimit);

uint64_t positionKey(const Board& b, int hexGrid, int colourLimit);

void forgetAll(HintRecord& r);

// Every position along `line` from `start` (the start and the last, one
// tile, included) is solvable, with the line's next move.
void learnLine(HintRecord& r, const Board& start, int hexGrid, int colourLimit, const std::vector<Jump>& line);
void learnLost(HintRecord& r, const Board& b, int hexGrid, int colourLimit);

const KnownPosition* knownPosition(const HintRecord& r, const Board& b, int hexGrid, int colourLimit);
bool knownSolvable(const HintRecord& r, const Board& b, int hexGrid, int colourLimit);
bool knownLost(const HintRecord& r, const Board& b, int hexGrid, int colourLimit);

// The way down from b that the record knows, move by move; empty when b
// is not known solvable (or holds one tile).
std::vector<Jump> knownLine(const HintRecord& r, const Board& b, int hexGrid, int colourLimit);

// The boards of g's history before the one on it: [0] one move back, [1]
// two moves back, and so on to the first position.
std::vector<Board> earlierBoards(const Game& g);

// How many moves back the nearest earlier position of g's history known
// to be solvable lies; 0 when there is none.
int movesBackToSolvable(const HintRecord& r, const Game& g);

}  // namespace vorendal
