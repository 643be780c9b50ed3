// Saved games and boards: the bytes written, the files read back, and the
// damaged files refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/file_rules.h"
#include "files/game_file.h"
#include "model/board_edit.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::gameWithHistory;
using testing::newGame;
using testing::expectSameGame;

// Splits at CR LF and keeps the pieces without it. A last piece that lacks its CR LF is marked, so
// a comparison with a plain expected line fails: "a\r\nb" gives "a" and "b<no CR LF>". Text that
// ends in CR LF adds no empty piece at the end, so the size of the result is the number of lines
// written.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}


// The header as the file's lines 19, 40, ... 208 hold it.
std::vector<std::string> headerLines(const std::vector<std::string>& lines) {
    std::vector<std::string> h;
    // The board is written row by row, 21 cells to a row, and column 18 carries the header. Row 0
    // gives index 18 and row 9 gives index 207. Row 10 has no header entry.
    for (int row = 0; row <= 9; ++row) h.push_back(lines[row * 21 + 18]);
    return h;
}

TEST(GameFileText, NumberLines) {
    // The place before the digits holds the minus sign or, for zero and above, a space. A space
    // and CR LF follow the last digit, and larger numbers widen the line rather than being cut.
    EXPECT_EQ(numberLine(8), " 8 \r\n");
    EXPECT_EQ(numberLine(-1), "-1 \r\n");
    EXPECT_EQ(numberLine(0), " 0 \r\n");
    EXPECT_EQ(numberLine(1000), " 1000 \r\n");
    EXPECT_EQ(numberLine(-32768), "-32768 \r\n");
}

TEST(GameFileText, NewGameOnABuiltInBoard) {
    // The arguments come back in the header below: board 5, 7 colours, level 4.
    Game g = newGame(5, 7, 4, 500.0);
    g.state.clock.startTime = 1000.0f;
    // 1083.7 - 1000 is 83.7 seconds. The fraction is dropped and the rest is split into 1 minute
    // and 23 seconds, the last two header lines.
    g.state.clock.clockTime = 1083.7f;
    const std::string text = savedGameText(g);
    EXPECT_EQ(text.substr(0, 5), std::string(" 8 \r\n"));
    const auto lines = linesOf(text);
    // 11 rows of 21 cells. With no moves there are no history or redo rows, not even a row 0, and
    // a built-in board gets no name line.
    ASSERT_EQ(lines.size(), 231u);
    // By row: level, grid kind, tile count, move count, history count, redo count, board number,
    // colour count, minutes, seconds. The damaged-file cases further down address these same rows.
    EXPECT_EQ(headerLines(lines), (std::vector<std::string>{" 4 ", " 1 ", " 67 ", " 0 ", " 0 ", " 0 ", " 5 ",
                                                            " 7 ", " 1 ", " 23 "}));
    // Every other line is the board's own cell.
    for (int k = 0; k < 231; ++k)
        if (k % 21 != 18 || k / 21 == 10) {
            // Index 228 is column 18 of row 10, the one cell of that column that is compared here,
            // because the header stops at row 9.
            EXPECT_EQ(lines[k] + "\r\n", numberLine(g.board.cells[k / 21][k % 21])) << "line " << k + 1;
        }
    // The game itself is not changed by saving.
    EXPECT_EQ(g.board.at(kHeaderCol, 0), 0);
}

TEST(GameFileText, HistoryAndRedoRows) {
    // Three moves, none undone: 36 more lines, the first nine zeros.
    {
        const Game g = gameWithHistory(3, 0);
        const auto lines = linesOf(savedGameText(g));
        // Records are numbered from 1, so three moves take four rows of nine numbers, row 0 being
        // the zeros.
        ASSERT_EQ(lines.size(), 231u + 36u);
        for (int k = 231; k < 240; ++k) EXPECT_EQ(lines[k], " 0 ");
        // Move 2 starts 2 * 9 = 18 lines into the history rows.
        const MoveRecord& m = g.history.moves[2];
        // The order in the file: the three columns, then the three rows, then the three cell
        // codes, each as from, over, to. The offsets used to damage history rows rely on it.
        const std::vector<int> fields{m.fromCol, m.overCol, m.toCol, m.fromRow, m.overRow,
                                      m.toRow,   m.fromCode, m.overCode, m.toCode};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(lines[231 + 18 + i] + "\r\n", numberLine(fields[i]));
    }
    // Four moves, one taken back: history rows 0..3, redo rows 0..1.
    {
        const Game g = gameWithHistory(4, 1);
        const auto lines = linesOf(savedGameText(g));
        // Three moves remain in the history, which makes 4 rows of 9, and one is in the redo
        // store, which makes 2 rows of 4. The redo rows therefore start at 231 + 36 = 267, and
        // redo 1 at 271.
        ASSERT_EQ(lines.size(), 231u + 36u + 8u);
        EXPECT_EQ(headerLines(lines)[4], " 3 ");
        EXPECT_EQ(headerLines(lines)[5], " 1 ");
        for (int k = 267; k < 271; ++k) EXPECT_EQ(lines[k], " 0 ");
        const RedoRecord& r = g.history.redos[1];
        // A redo row has only the two ends of the jump, columns before rows; the jumped cell and
        // the codes are not in it.
        const std::vector<int> fields{r.fromCol, r.toCol, r.fromRow, r.toRow};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[271 + i] + "\r\n", numberLine(fields[i]));
    }
}

// Builds a game on a drawn board with a name of its own. The colour count and level are set
// because the reader checks both header values. The colour limit has no header line; 7 is what the
// reader derives from a colour count of 7, so the game can be compared after a round trip.
Game customGame(const std::string& name) {
    Game g = testing::drawnBoard({"1230", "0550", "7.11"}, 0);
    g.state.setup.gameColourCount = 7;
    g.state.setup.gameLevel = 1;
    g.state.position.colourLimit = 7;
    g.state.file.customBoardName = name;
    return g;
}

TEST(GameFileText, CustomBoardEndsWithItsName) {
    const std::string text = savedGameText(customGame("MYBOARD.BRD"));
    const auto lines = linesOf(text);
    ASSERT_EQ(lines.size(), 232u);
    EXPECT_EQ(lines.back(), "MYBOARD.BRD");
    // 11 characters of name and 2 of CR LF: the name has no space before or after it, unlike the
    // number lines.
    EXPECT_EQ(text.substr(text.size() - 13), "MYBOARD.BRD\r\n");
    // No name: an empty line, which reads as a name line.
    const std::string empty = savedGameText(customGame(""));
    // The last 7 characters are the final cell's line, 5 characters, and the CR LF of the empty
    // name.
    EXPECT_EQ(empty.substr(empty.size() - 7), " 8 \r\n\r\n");
    const auto read = parseSavedGame(empty, 6, 3);
    ASSERT_TRUE(read.ok());
    // An empty name that was written and a name line that is absent both give "", so only this
    // flag tells them apart.
    EXPECT_FALSE(read.game.nameLineMissing);
    EXPECT_EQ(read.game.customBoardName, "");
}

// Reads the text into a fresh game, with `now` as the time of opening. The check on the fault is
// an EXPECT because the fatal ASSERT macros can only be used in functions returning void; after a
// failure the helper still goes on and returns a game.
Game reopened(const std::string& text, const std::string& name, float now) {
    // The 6 and 3 are the preferred colour count and level. They count only when the file's own
    // colour count is 0, so for the other games they have no influence on the result.
    const auto read = parseSavedGame(text, 6, 3);
    EXPECT_TRUE(read.ok()) << "fault " << static_cast<int>(read.fault);
    Game back;
    // Set beforehand so that a caller can see whether applying a saved game touches the flag. A
    // fresh game's own value might hide that.
    back.state.file.gameChanged = true;
    applySavedGame(back, read.game, name, now);
    return back;
}

TEST(GameFileRoundTrip, KeepsEverything) {
    struct Case {
        const char* name;
        Game game;
    } cases[] = {
        {"new game", newGame(1, 6, 3, 10.0)},
        {"square board", newGame(27, 3, 1, 20.0)},
        {"moves", gameWithHistory(6, 0)},
        {"moves and undone moves", gameWithHistory(9, 4)},
        {"all undone", gameWithHistory(5, 5)},
        {"custom board", customGame("SHAPE.BRD")},
    };
    for (Case& c : cases) {
        // The elapsed time is 83.7 seconds, of which the file keeps 83. The game is reopened at
        // 70000, far from both times here, so an absolute time carried over from the old session
        // would show up in the checks.
        c.game.state.clock.startTime = 50000.0f;
        c.game.state.clock.clockTime = 50083.7f;
        const std::string text = savedGameText(c.game);
        const Game back = reopened(text, "SAVED.TGM", 70000.0f);
        expectSameGame(c.game, back, c.name);
        testing::expectTileListMatches(back);
        EXPECT_EQ(back.state.file.currentFileName, "SAVED.TGM");
        // The clock resumes from the whole seconds saved.
        EXPECT_FLOAT_EQ(back.state.clock.clockTime - back.state.clock.startTime, 83.0f) << c.name;
        EXPECT_FLOAT_EQ(back.state.clock.lastMoveTime, 70000.0f);
        EXPECT_TRUE(back.state.file.gameChanged) << "left to the game screen";
        EXPECT_FALSE(back.state.progress.gameOver);
        // An unfinished game comes back with 1000 here, whereas the solved game in
        // SolvedGameAndMidnight comes back with its own move count.
        EXPECT_EQ(back.state.progress.bestMoves, 1000);
        // Written again, the same bytes.
        EXPECT_EQ(savedGameText(back), text) << c.name;
        // Undo and redo still work on the game read back.
        Game replay = back;
        while (replay.history.historyCount > 0) undoMove(replay, 0);
        while (replay.history.redoCount > 0) redoMove(replay);
        // The list must still agree with the board after the whole history was taken back and
        // replayed. For nine moves with four undone, the counts go from 5 and 4 to 0 and 9, then
        // to 9 and 0, so moves undone before saving are replayed too.
        testing::expectTileListMatches(replay);
    }
}

// Whatever the scheme, a game the game played opens again at every move:
// played to its end, then taken back part of the way.
TEST(GameFileRoundTrip, EveryGameOfItsOwnOpens) {
    // A fixed start value makes the same moves come up on each run, so a failure can be repeated
    // from the board, colour count and step in its message.
    unsigned pick = 12345;
    for (int colours : {1, 3, 6, 7})
        for (int board : {1, 12, 16, 30}) {
            const std::string name = "board " + std::to_string(board) + ", " + std::to_string(colours) + " colours";
            Game g = newGame(board, colours, 3, 100.0 * board + colours);
            for (int step = 0;; ++step) {
                // The position is saved and read before the next move is looked for, so the
                // untouched board at step 0 and the final position without legal moves are both
                // covered.
                const auto read = parseSavedGame(savedGameText(g), 6, 3);
                ASSERT_TRUE(read.ok()) << name << " after " << step << " moves: fault "
                                       << static_cast<int>(read.fault);
                const auto moves = testing::legalMoves(g);
                if (moves.empty()) break;
                // A linear congruential step on an unsigned value, where overflow wraps by
                // definition. The low bits of such a sequence repeat after short periods, so the
                // move is picked from the bits above the lowest 16.
                pick = pick * 1103515245u + 12345u;
                const auto& [from, to] = moves[(pick >> 16) % moves.size()];
                clearRedo(g.history);
                applyMove(g, from, to);
            }
            // Integer division: of 9 moves 4 are undone, of a single move none. The redo check
            // below therefore needs games of at least two moves.
            for (int k = g.history.historyCount / 2; k > 0; --k) undoMove(g, 0);
            const auto read = parseSavedGame(savedGameText(g), 6, 3);
            EXPECT_TRUE(read.ok()) << name << ", half taken back";
            EXPECT_GT(read.game.history.redoCount, 0) << name;
        }
}

TEST(GameFileRoundTrip, SolvedGameAndMidnight) {
    // A single tile is left, which is what makes the reopened game both over and solved.
    Game g = testing::drawnBoard({"0000", "0300"}, 0);
    // The move count may exceed the history, which is empty on a drawn board; only a count below
    // the history count is refused. This 12 becomes the best result after reading.
    g.state.progress.moveCount = 12;
    g.state.setup.gameColourCount = 6;
    g.state.setup.gameLevel = 2;
    // The clock counts seconds from midnight and starts again at 0 after 86400. 20 - 86390 is
    // negative, so a day is added: 86400 - 86390 + 20 = 30 seconds.
    g.state.clock.startTime = 86390.0f;  // started before midnight
    g.state.clock.clockTime = 20.0f;
    const Game back = reopened(savedGameText(g), "A.TGM", 100.0f);
    EXPECT_TRUE(back.state.progress.gameOver);
    EXPECT_TRUE(back.state.progress.solvedBefore);
    EXPECT_EQ(back.state.progress.bestMoves, 12);
    EXPECT_FLOAT_EQ(back.state.clock.clockTime - back.state.clock.startTime, 30.0f);
}

TEST(GameFileRoundTrip, ColourCountZeroTakesThePreferences) {
    Game g = newGame(3, 6, 3, 10.0);
    // With a colour count of 0 the file leaves the choice to the preferences, and a level of 0 is
    // then accepted and replaced as well. Beside a real colour count, level 0 is refused, as
    // DamagedGames shows.
    g.state.setup.gameColourCount = 0;
    g.state.setup.gameLevel = 0;
    const auto read = parseSavedGame(savedGameText(g), 7, 5);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.game.coloursFromPreferences);
    EXPECT_EQ(read.game.colourCount, 7);
    EXPECT_EQ(read.game.level, 5);
    // The primary count and the colour limit follow from the colour count taken over: 7 gives 3
    // and 7, while 1 gives 1 and 6 further down.
    EXPECT_EQ(read.game.primaryCount, 3);
    EXPECT_EQ(read.game.colourLimit, 7);
    // A level of its own stays.
    g.state.setup.gameLevel = 2;
    // The preferences now say 1 colour and level 1. Only the colours are taken from them, since
    // the file has level 2.
    const auto own = parseSavedGame(savedGameText(g), 1, 1);
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(own.game.colourCount, 1);
    EXPECT_EQ(own.game.level, 2);
    EXPECT_EQ(own.game.primaryCount, 1);
    EXPECT_EQ(own.game.colourLimit, 6);
    EXPECT_EQ(scoreSlotFor(own.game.colourCount, own.game.level), 0);
}

TEST(GameFileRoundTrip, MissingNameLineStillLoads) {
    std::string text = savedGameText(customGame("SHAPE.BRD"));
    text.resize(text.size() - std::string("SHAPE.BRD\r\n").size());
    // Two endings are tried: the last cell's line complete with CR LF, and the same text with that
    // CR LF removed as well. Neither has anything that could be read as a name.
    for (const std::string& t : {text, text.substr(0, text.size() - 2)}) {
        const auto read = parseSavedGame(t, 6, 3);
        ASSERT_TRUE(read.ok());
        EXPECT_TRUE(read.game.nameLineMissing);
        EXPECT_EQ(read.game.customBoardName, "");
    }
    // Read free-format: leading spaces go, a comma ends the name.
    const auto spaced = parseSavedGame(text + "   OTHER.BRD,junk\r\n", 6, 3);
    ASSERT_TRUE(spaced.ok());
    EXPECT_FALSE(spaced.game.nameLineMissing);
    EXPECT_EQ(spaced.game.customBoardName, "OTHER.BRD");
}

TEST(GameFileRoundTrip, StoresBeyondTwoHundredSlots) {
    // The stores carry every row the counts name, with no cap at 200.
    Game g = newGame(1, 6, 3, 10.0);
    // Row 0 is unused, so 250 moves need 251 records.
    g.history.historyCount = 250;
    g.history.moves.resize(251);
    // Kept level with the history count. A smaller move count would be refused as badHeader, and
    // the test would not get as far as the history rows.
    g.state.progress.moveCount = 250;
    const auto lines = linesOf(savedGameText(g));
    EXPECT_EQ(lines.size(), 231u + 9u * 251u);
    // Read back, all 251 rows are taken in (and then found not to fit
    // this board: they are no moves).
    const auto read = parseSavedGame(savedGameText(g), 6, 3);
    // badHistory rather than badCount shows that the count itself was accepted and the rows were
    // found in the file.
    EXPECT_EQ(read.fault, FileFault::badHistory);
}

// Damaged files: each a change to a good file, each refused.
struct Damage {
    const char* name;
    // Takes the text by value and returns the changed copy, so the same good text serves each
    // case.
    std::function<std::string(std::string)> change;
    FileFault fault;
};

// Replaces line k (from 0) of the text.
std::string withLine(std::string text, size_t k, const std::string& line) {
    // Steps over k line ends, then replaces only what stands before the next one, so the CR LF
    // stays and the line count does not change. Line k must exist: a failed search returns npos,
    // and npos + 2 wraps round to 1.
    size_t start = 0;
    for (size_t i = 0; i < k; ++i) start = text.find("\r\n", start) + 2;
    const size_t end = text.find("\r\n", start);
    return text.replace(start, end - start, line);
}

// Index of a cell's line, counted from 0, with the column first: at(18, 4), the history count, is
// 4 * 21 + 18 = 102. Columns 19 and 20 are the first and last column of the row's range.
size_t at(int col, int row) { return static_cast<size_t>(row * 21 + col); }

TEST(GameFileRefused, DamagedGames) {
    // Board 1 with four moves and one undone: 231 + 36 + 8 lines.
    const std::string good = savedGameText(gameWithHistory(4, 1));
    ASSERT_TRUE(parseSavedGame(good, 6, 3).ok());
    ASSERT_EQ(linesOf(good)[at(18, 4)], " 3 ") << "three moves to take back";
    // Row 0 of each store is zeros, so the cases add 9 or 4 to reach the first real record. Within
    // a history record, + 0 is the from column, + 2 the to column, + 3 the from row, + 6 the from
    // code and + 8 the to code. In a redo record, + 1 is the to column.
    const size_t history = 231, redo = 231 + 36;
    // Each change must reach the check it names without tripping an earlier one. 30000 still fits
    // 16 bits, so it fails as a count and not as a number; 32768 is the first value too large. A
    // redo count of 3 needs four rows where the file has two. Code 9 is refused in a game although
    // a board file may hold it. Cutting 5 characters takes away exactly the last redo number, and
    // 500 characters hold at most 100 of the 231 board lines.
    const Damage cases[] = {
        {"empty file", [](std::string) { return std::string(); }, FileFault::shortFile},
        {"board cut short", [](std::string t) { return t.substr(0, 100 * 5); }, FileFault::shortFile},
        {"redo rows cut short", [](std::string t) { return t.substr(0, t.size() - 5); }, FileFault::badCount},
        {"not a number", [](std::string t) { return withLine(t, 40, " x8 "); }, FileFault::notNumber},
        {"a dot in a number", [](std::string t) { return withLine(t, 40, " 8.5 "); }, FileFault::notNumber},
        {"beyond 16 bits", [](std::string t) { return withLine(t, 0, " 32768 "); }, FileFault::beyond16Bits},
        {"far beyond 16 bits", [](std::string t) { return withLine(t, 0, "-99999999999 "); }, FileFault::beyond16Bits},
        {"history count -1", [](std::string t) { return withLine(t, at(18, 4), "-1 "); }, FileFault::badCount},
        {"redo count -1", [](std::string t) { return withLine(t, at(18, 5), "-1 "); }, FileFault::badCount},
        {"history count beyond the file", [](std::string t) { return withLine(t, at(18, 4), " 30000 "); },
         FileFault::badCount},
        {"redo count beyond the file", [](std::string t) { return withLine(t, at(18, 5), " 3 "); },
         FileFault::badCount},
        {"cell code 12", [](std::string t) { return withLine(t, at(3, 2), " 12 "); }, FileFault::badCell},
        {"cell code 9 in a game", [](std::string t) { return withLine(t, at(3, 2), " 9 "); }, FileFault::badCell},
        {"cell code -1", [](std::string t) { return withLine(t, at(3, 2), "-1 "); }, FileFault::badCell},
        {"tile on the border", [](std::string t) { return withLine(t, at(0, 3), " 1 "); }, FileFault::badCell},
        {"tile in row 10", [](std::string t) { return withLine(t, at(4, 10), " 1 "); }, FileFault::badCell},
        {"tile outside the row's range", [](std::string t) { return withLine(t, at(1, 2), " 1 "); },
         FileFault::badCell},
        {"range cut short under a tile", [](std::string t) { return withLine(t, at(19, 2), " 3 "); },
         FileFault::badCell},
        {"range beyond column 16", [](std::string t) { return withLine(t, at(20, 9), " 17 "); },
         FileFault::badRowRange},
        {"range outside the hexagonal shape", [](std::string t) { return withLine(t, at(19, 9), " 4 "); },
         FileFault::badRowRange},
        {"range from column 0", [](std::string t) { return withLine(t, at(19, 1), " 0 "); },
         FileFault::badRowRange},
        {"grid kind 2", [](std::string t) { return withLine(t, at(18, 1), " 2 "); }, FileFault::badHeader},
        {"square grid kind for a hexagonal board", [](std::string t) { return withLine(t, at(18, 1), " 0 "); },
         FileFault::badRowRange},
        {"board number 31", [](std::string t) { return withLine(t, at(18, 6), " 31 "); }, FileFault::badHeader},
        {"board number -1", [](std::string t) { return withLine(t, at(18, 6), "-1 "); }, FileFault::badHeader},
        {"colour count 2", [](std::string t) { return withLine(t, at(18, 7), " 2 "); }, FileFault::badHeader},
        {"colour count 13", [](std::string t) { return withLine(t, at(18, 7), " 13 "); }, FileFault::badHeader},
        {"level 0", [](std::string t) { return withLine(t, at(18, 0), " 0 "); }, FileFault::badHeader},
        {"level 6", [](std::string t) { return withLine(t, at(18, 0), " 6 "); }, FileFault::badHeader},
        {"tile count wrong", [](std::string t) { return withLine(t, at(18, 2), " 50 "); }, FileFault::badHeader},
        {"move count below the history count", [](std::string t) { return withLine(t, at(18, 3), " 2 "); },
         FileFault::badHeader},
        {"history row outside the board", [=](std::string t) { return withLine(t, history + 9, " 20 "); },
         FileFault::badHistory},
        {"history row to column -3", [=](std::string t) { return withLine(t, history + 9 + 2, "-3 "); },
         FileFault::badHistory},
        {"history row on row 10", [=](std::string t) { return withLine(t, history + 9 + 3, " 10 "); },
         FileFault::badHistory},
        {"history code 9", [=](std::string t) { return withLine(t, history + 9 + 6, " 9 "); },
         FileFault::badHistory},
        {"history row not matching the board",
         [=](std::string t) { return withLine(t, history + 9 + 8, " 3 "); }, FileFault::badHistory},
        {"redo row outside the board", [=](std::string t) { return withLine(t, redo + 4, " 30 "); },
         FileFault::badHistory},
        {"redo row not a jump", [=](std::string t) { return withLine(t, redo + 4 + 1, " 1 "); },
         FileFault::badHistory},
    };
    for (const Damage& d : cases) {
        const std::string text = d.change(good);
        // Guards against a change that leaves the text as it was, for example a replacement equal
        // to the line already there. Such a case would test nothing.
        ASSERT_NE(text, good) << d.name;
        EXPECT_EQ(parseSavedGame(text, 6, 3).fault, d.fault) << d.name;
    }
    // Free format is no damage: LF alone, commas, no sign spaces.
    std::string loose;
    int k = 0;
    // Strips the sign space and the trailing space, so " 8 " becomes "8" and "-1 " becomes "-1",
    // then ends the numbers by turns with a comma and a bare LF.
    for (const std::string& line : linesOf(good))
        loose += line.substr(line[0] == ' ' ? 1 : 0, line.size() - (line[0] == ' ' ? 2 : 1)) + (++k % 2 ? "," : "\n");
    EXPECT_TRUE(parseSavedGame(loose, 6, 3).ok());
}

TEST(BoardFile, WrittenFromTheEditorsBoard) {
    Board b;
    loadLevel(b, 0);
    int tiles = 0;
    bool changed = false;
    // The second of the three numbers is the column: the saved lines below show tiles in row 1,
    // columns 1 to 3. The calls also keep the tile count, which ends at 3 and goes into the
    // header.
    toggleCell(b, 1, 1, 1, tiles, changed);
    toggleCell(b, 1, 2, 1, tiles, changed);
    toggleCell(b, 1, 3, 1, tiles, changed);
    // A copy from before saving, used to show that saving leaves the board alone and later that
    // reading restores the same cells.
    const Board editing = b;
    const std::string text = savedBoardText(b, 1, tiles);
    EXPECT_EQ(b, editing) << "the editor's board stays in editing form";
    const auto lines = linesOf(text);
    ASSERT_EQ(lines.size(), 231u);
    EXPECT_EQ(text.substr(0, 5), " 8 \r\n");
    EXPECT_EQ(headerLines(lines), (std::vector<std::string>{" 0 ", " 1 ", " 3 ", " 0 ", " 0 ", " 0 ", " 0 ",
                                                            " 0 ", " 0 ", " 0 "}));
    // Neighbouring tile cells are written with different codes, 9 and 10, not with one code for a
    // tile.
    EXPECT_EQ(lines[at(1, 1)], " 9 ");
    EXPECT_EQ(lines[at(2, 1)], " 10 ");
    EXPECT_EQ(lines[at(19, 1)], " 1 ");
    EXPECT_EQ(lines[at(20, 1)], " 3 ");
    // An empty row is written as the range 20 to 0. Its first column lies past its last, so it
    // contains no column.
    EXPECT_EQ(lines[at(19, 2)], " 20 ");
    EXPECT_EQ(lines[at(20, 2)], " 0 ");

    const auto read = parseSavedBoard(text);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.board.hexGrid, 1);
    // A copy, because toEditingForm changes the board it is given. It returns the number of tiles
    // found, which must match the three toggled.
    Board back = read.board.board;
    EXPECT_EQ(toEditingForm(back, 1), 3);
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c)
            if (c != kHeaderCol) {
                // The header column is left out because the board read back has the file's header
                // values there.
                EXPECT_EQ(back.at(c, r), editing.at(c, r)) << c << "," << r;
            }

    Game g;
    // Set so that the clearing is visible: applying a board resets the flag, whereas applying a
    // saved game leaves it as it was.
    g.state.file.gameChanged = true;
    applySavedBoard(g, read.board, "SHAPE.BRD");
    EXPECT_EQ(g.state.setup.boardKind, BoardKind::custom);
    EXPECT_EQ(g.state.position.hexGrid, 1);
    EXPECT_FALSE(g.state.file.gameChanged);
    EXPECT_EQ(g.state.file.currentFileName, "SHAPE.BRD");
    EXPECT_EQ(g.state.file.customBoardName, "SHAPE.BRD");
}

TEST(BoardFile, EveryBuiltInBoardReadsAsABoardAndAsAGame) {
    for (int n = 1; n <= 30; ++n) {
        Board b;
        loadLevel(b, n);
        // Row 1 of the header column holds the grid kind in the built-in boards too, as it does in
        // a file.
        const int hex = b.at(kHeaderCol, 1);
        // The text is built from the raw cells without savedBoardText, so the reader is tested on
        // the built-in layout itself and not only on what the writer produces.
        std::string text;
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardCols; ++c) text += numberLine(b.cells[r][c]);
        const auto read = parseSavedBoard(text);
        ASSERT_TRUE(read.ok()) << "board " << n << " fault " << static_cast<int>(read.fault);
        EXPECT_EQ(read.board.hexGrid, hex);
        // Edited and saved again, the same cells.
        Board edit = b;
        // Converts the copy in place and returns the tile count that savedBoardText needs; b stays
        // as the reference for the comparison.
        const int tiles = toEditingForm(edit, hex);
        const auto again = parseSavedBoard(savedBoardText(edit, hex, tiles));
        ASSERT_TRUE(again.ok()) << "board " << n;
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kHeaderCol; ++c) EXPECT_EQ(again.board.board.at(c, r), b.at(c, r)) << n;
        // A new game on it, saved, opens again.
        const Game g = newGame(n, 7, 5, 100.0 + n);
        const Game back = reopened(savedGameText(g), "X.TGM", 5.0f);
        expectSameGame(g, back, "board " + std::to_string(n));
    }
}

TEST(BoardFile, DamagedBoardsRefused) {
    Board b;
    // Board 20 is on the square grid, which the cases for row 9 and column 13 depend on.
    loadLevel(b, 20);
    std::string good;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) good += numberLine(b.cells[r][c]);
    ASSERT_TRUE(parseSavedBoard(good).ok());
    // Cutting 6 characters removes the last number and at most the LF before it, which leaves 230
    // of the 231 numbers. A board has no history to run out of, so this is shortFile.
    const Damage cases[] = {
        {"short", [](std::string t) { return t.substr(0, t.size() - 6); }, FileFault::shortFile},
        {"not a number", [](std::string t) { return withLine(t, 30, "ten "); }, FileFault::notNumber},
        {"beyond 16 bits", [](std::string t) { return withLine(t, 30, " 40000 "); }, FileFault::beyond16Bits},
        {"grid kind 5", [](std::string t) { return withLine(t, at(18, 1), " 5 "); }, FileFault::badHeader},
        {"cell code 12", [](std::string t) { return withLine(t, at(5, 5), " 12 "); }, FileFault::badCell},
        {"tile in square row 9", [](std::string t) { return withLine(t, at(5, 9), " 9 "); }, FileFault::badCell},
        {"range to column 13 on the square grid", [](std::string t) { return withLine(t, at(20, 3), " 13 "); },
         FileFault::badRowRange},
    };
    for (const Damage& d : cases) EXPECT_EQ(parseSavedBoard(d.change(good)).fault, d.fault) << d.name;
    // Codes 0 to 11 may stand in a board's cells; a hole inside a range
    // is 8, and an empty row any range whose first column is past its last.
    EXPECT_TRUE(parseSavedBoard(withLine(good, at(5, 5), " 0 ")).ok());
    EXPECT_TRUE(parseSavedBoard(withLine(withLine(good, at(19, 9), " 9 "), at(20, 9), " 8 ")).ok());
}

TEST(FileNames, CleanedAsTyped) {
    // What stands after the last slash, backslash or colon is kept, cut at its dot and then to 8
    // characters, and given the wanted extension whatever was typed. The path has to go first: a
    // cut at the first dot of "../up" would leave nothing. A name with nothing left, such as
    // "up/", becomes the bare extension.
    const struct {
        const char* typed;
        const char* ext;
        const char* cleaned;
    } cases[] = {
        {"mygame", ".TGM", "mygame.TGM"},
        {"ABCDEFGHIJ", ".TGM", "ABCDEFGH.TGM"},
        {"abc.defghij", ".TGM", "abc.TGM"},
        {"shape.BRD", ".TGM", "shape.TGM"},
        {".hidden", ".BRD", ".BRD"},
        {"c:\\games\\x", ".TGM", "x.TGM"},
        {"../up", ".TGM", "up.TGM"},
        {"..\\up", ".TGM", "up.TGM"},
        {"/tmp/outside", ".TGM", "outside.TGM"},
        {"/home/someone/games/longername", ".BRD", "longerna.BRD"},
        {"sub/dir\\mixed", ".TGM", "mixed.TGM"},
        {"a:b", ".TGM", "b.TGM"},
        {"up/", ".TGM", ".TGM"},
        {"a b", ".BRD", "a b.BRD"},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanFileName(c.typed, c.ext), c.cleaned) << c.typed;
}

using GameFiles = testing::GameTest;

TEST_F(GameFiles, NamesFoundWhateverTheCase) {
    // A new file: the typed case, the upper-case extension.
    EXPECT_EQ(fileNameFor("MyGame", kGameExtension), "MyGame.TGM");
    const Game g = gameWithHistory(3, 1);
    ASSERT_TRUE(writeGameFile(fileNameFor("MyGame", kGameExtension), g));
    EXPECT_TRUE(fs::exists("MyGame.TGM"));
    // After a successful write, nothing is left under the temporary name beside the game file.
    EXPECT_FALSE(fs::exists("MyGame.TGM.tmp"));
    // Typed in another case, the same file.
    EXPECT_EQ(fileNameFor("mygame", kGameExtension), "MyGame.TGM");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // lookup that follows. The count of 96 is written out because the one boardFill leaves in t
    // stays inside the lambda.
    std::ofstream("old.brd", std::ios::binary) << savedBoardText([] {
        Board b;
        loadLevel(b, -1);
        int t = 0;
        bool ch = false;
        boardFill(b, 0, t, ch);
        return b;
    }(), 0, 96);
    // Both the name and the extension match in another case, and the result is the name as it
    // stands on disk, not as it was typed.
    EXPECT_EQ(fileNameFor("OLD", kBoardExtension), "old.brd");
    const auto board = readBoardFile(fileNameFor("OLD", kBoardExtension));
    ASSERT_TRUE(board.ok());
    EXPECT_EQ(board.board.hexGrid, 0);
    // Saved again under another case: still one file.
    ASSERT_TRUE(writeGameFile(fileNameFor("MYGAME", kGameExtension), g));
    int files = 0;
    // A second save under "MYGAME.TGM" would make this 2; old.brd has another extension and is not
    // counted.
    for (const auto& e : fs::directory_iterator(".")) files += e.path().extension() == ".TGM";
    EXPECT_EQ(files, 1);
    const auto read = readGameFile(fileNameFor("mYgAmE", kGameExtension), 6, 3);
    ASSERT_TRUE(read.ok());
    // Three moves with one taken back: two in the history and one to redo.
    EXPECT_EQ(read.game.history.historyCount, 2);
    EXPECT_EQ(read.game.history.redoCount, 1);
    // A file that is not there has a fault of its own, distinct from shortFile, which an empty
    // text gives.
    EXPECT_EQ(readGameFile("NOSUCH.TGM", 6, 3).fault, FileFault::cannotRead);
    EXPECT_EQ(readBoardFile("NOSUCH.BRD").fault, FileFault::cannotRead);
}

}  // namespace
}  // namespace vorendal
