// Saved games (.TGM) and boards (.BRD): their text, and the text read back
// and checked whole before anything else sees it. Nothing here draws or
// asks; the screens show the messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/board.h"
#include "model/history.h"
#include "model/rules.h"

namespace vorendal {

constexpr const char* kGameExtension = ".TGM";
constexpr const char* kBoardExtension = ".BRD";

// A typed name after its last "/", "\\" or ":" (what stands before them,
// a drive or directories, is dropped: the file is always in the game's
// folder), cut to 8 characters, then before its first ".", with the
// extension appended. Case and spaces stay as typed.
std::string cleanFileName(std::string_view typed, std::string_view extension);

// The file a typed name stands for, in the game's code page: the cleaned
// name, or the existing file that matches it without regard to letter
// case. A new file thus gets the typed case and the upper-case extension.
// Its path on disk is diskName of it.
std::string fileNameFor(std::string_view typed, std::string_view extension);

// The largest files of their kind. A game holds 231 board lines and the
// move and redo rows of at most 312 moves (every move takes one of the
// primaries away, and 104 grey tiles hold 312), 3,049 lines of at most 9
// bytes with the name line: under 28 KB. A board is 231 lines, 2,079
// bytes at most. Hand-edited files get room to spare.
constexpr size_t kLargestGameFile = 64 * 1024;
constexpr size_t kLargestBoardFile = 16 * 1024;

// One number as the files write it: sign position, digits, a space, CR LF.
std::string numberLine(long value);

// What is wrong with a file that is refused.
enum class FileFault {
    none,
    cannotRead,    // no such file, or it cannot be read
    shortFile,     // the text ends before a number the file must hold
    notNumber,     // a field that is not a whole number
    beyond16Bits,  // a number outside -32768..32767
    badCount,      // a history or redo count below 0 or beyond the lines that follow
    badCell,       // a cell code that cannot stand where it stands
    badRowRange,   // a row's range outside the shape of the grid
    badHeader,     // grid kind, board number, colour count, level or counts out of their values
    badHistory,    // a move or redo row that does not fit the board or the game's colours
};

// The header column: column 18, rows 0 to 9.
enum HeaderRow {
    kHeaderLevel = 0,
    kHeaderHexGrid,
    kHeaderTiles,
    kHeaderMoves,
    kHeaderHistory,
    kHeaderRedo,
    kHeaderBoardNumber,
    kHeaderColours,
    kHeaderMinutes,
    kHeaderSeconds,
};

// A saved game, read and checked.
struct SavedGame {
    Board board;  // as read, header column included
    int level = 0;
    int hexGrid = 0;
    int tileCount = 0;
    int moveCount = 0;
    int boardNumber = 0;
    int colourCount = 0;   // 1, 3, 6, 7
    int primaryCount = 0;  // derived from the colour count
    int colourLimit = 0;
    int elapsedSeconds = 0;  // whole seconds played, from the header
    MoveHistory history;     // counts and slots 0 to the counts (at least 201 slots)
    std::string customBoardName;
    // A game on a custom board whose name line is missing: it loads, but
    // the player is told "Can't save high score.".
    bool nameLineMissing = false;
    // The file held colour count 0; the live preferences' count (and level,
    // when the file's was 0 too) stand in.
    bool coloursFromPreferences = false;
};

struct SavedGameResult {
    FileFault fault = FileFault::none;
    SavedGame game;  // meaningful only without a fault
    bool ok() const { return fault == FileFault::none; }
};

// A saved board, read and checked: a template in playing form.
struct SavedBoard {
    Board board;  // as read, header column included
    int hexGrid = 0;
};

struct SavedBoardResult {
    FileFault fault = FileFault::none;
    SavedBoard board;
    bool ok() const { return fault == FileFault::none; }
};

// The text of a saved game: the board with the header from the live
// values, the history and redo rows when there are any, the custom-board
// name line on a custom board. The game itself is not changed.
std::string savedGameText(const Game& g);

// The text of a saved board from the editor's board (editing form): its
// playing form with level 0, the grid kind, the tile count and zeros in
// the header.
std::string savedBoardText(const Board& editingBoard, int hexGrid, int tileCount);

// Reads and checks a whole saved game. A colour count of 0 takes
// liveColourCount, and a level of 0 beside it liveLevel.
SavedGameResult parseSavedGame(std::string_view text, int liveColourCount, int liveLevel);
SavedBoardResult parseSavedBoard(std::string_view text);

// Takes a checked game over: board, header values and derived ones, both
// stores, the solved flags, the file names, the tile list, the possible-
// move count and the clock restarted at now from the saved whole seconds.
// gameChanged is left alone; the caller clears marks and draws.
void applySavedGame(Game& g, const SavedGame& saved, const std::string& fileName, float now);

// Takes a checked board over as a custom board: board, grid kind, board
// kind custom, gameChanged false, currentFileName and customBoardName fileName.
// The caller converts it to the form it needs.
void applySavedBoard(Game& g, const SavedBoard& saved, const std::string& fileName);

// The same from and to files, by their paths on disk. A file that is no
// regular file or larger than its kind can be is refused (cannotRead). A
// write never leaves a half-written file in place of a good one, and never
// replaces a read-only file.
SavedGameResult readGameFile(const std::string& name, int liveColourCount, int liveLevel);
SavedBoardResult readBoardFile(const std::string& name);
bool writeGameFile(const std::string& name, const Game& g);
bool writeBoardFile(const std::string& name, const Board& editingBoard, int hexGrid, int tileCount);

}  // namespace vorendal
