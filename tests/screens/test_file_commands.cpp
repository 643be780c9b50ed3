// Saving and opening games and boards as a player does it: from the main
// menu and from the game, with the name question, the files written and
// read back, the damaged files refused and the failed saves; and the
// high score of a solved board.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/board_moves.h"
#include "app/session.h"
#include "display/board_view.h"
#include "files/file_rules.h"
#include "files/game_file.h"
#include "files/score_file.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/model/model_fixtures.h"
#include "tests/screens/files_as_played.h"
#include "tests/support/harness.h"
#include "ui/input.h"
#include "ui/screen_frames.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::boardFileText;
using testing::bytesOf;
using testing::filesHere;
using testing::kAskingPreferences;
using testing::messageShown;
using testing::moveNow;
using testing::movesShown;
using testing::screen;
using testing::textAt;
using testing::writeBytes;

// The texts a player reads: the question's prompt, the status panel and
// the main menu's last button.
std::string prompt(size_t length) { return textAt(13, 25, static_cast<int>(length)); }
// Five columns, the same width that countField builds, so the two can be compared directly.
std::string tilesShown() { return textAt(8, 67, 5); }
std::string clockShown() { return textAt(24, 68, 5); }
// A count as the status panel prints it.
std::string countField(int n) {
    // The number is right-aligned in four columns and followed by one blank: 104 becomes " 104 "
    // and 7 becomes "   7 ". n must take at most four characters, because the padding length is an
    // unsigned subtraction and would wrap for more.
    std::string digits = std::to_string(n);
    return std::string(4 - digits.size(), ' ') + digits + " ";
}
// Tells the two screens apart by the button text alone; the game screen shows something else in
// these nine columns.
bool onMainMenu() { return textAt(28, 67, 9) == "Open Game"; }

// True for a board on which nothing has been laid yet, the state in which the program sits on the
// main menu after start-up.
bool allNoCell(const Board& b) {
    for (const auto& row : b.cells)
        for (int16_t v : row)
            if (v != kNoCell) return false;
    return true;
}

// The saved game, and the file it now belongs to.
void expectSameGame(const Game& got, const Game& want, const std::string& where) {
    // The qualification is needed: inside this namespace the plain name means this very function.
    // The file name is compared separately below, so a caller whose expected game was built by
    // hand must fill in currentFileName first.
    testing::expectSameGame(got, want, where);
    EXPECT_EQ(got.state.file.currentFileName, want.state.file.currentFileName) << where;
}

// Everything a refused open or a cancel must leave alone.
struct Snapshot {
    // A full copy, so later changes to the session's game do not reach it.
    Game game;
    std::vector<uint8_t> screen;
    float startTime = 0;
    int markState = 0;
    int gameChanged = 0;
    // Names only; a test that cares about the contents compares bytesOf itself.
    std::set<std::string> files;
};
Snapshot take() {
    // The values must follow the order of Snapshot's members, as this is aggregate initialisation.
    // It reads the live session and screen, so it belongs inside a headless::call, at the point of
    // the script whose state is wanted.
    return {session().game, screen(), session().game.state.clock.startTime, session().view.markState, session().game.state.file.gameChanged,
            filesHere()};
}
void expectUnchanged(const Snapshot& s, const std::string& where) {
    expectSameGame(session().game, s.game, where);
    EXPECT_EQ(session().game.state.clock.startTime, s.startTime) << where;
    EXPECT_EQ(session().view.markState, s.markState) << where;
    EXPECT_EQ(session().game.state.file.gameChanged, s.gameChanged) << where;
    // Compared inside EXPECT_TRUE so that a difference reports this short text and not the
    // contents of two whole screens.
    EXPECT_TRUE(screen() == s.screen) << where << ": the screen differs";
    EXPECT_EQ(filesHere(), s.files) << where;
}

// Lines of a file's text, and one replaced.
std::vector<std::string> linesOf(const std::string& text) {
    // Splits at "\r\n". A break at the very end adds no empty line, and a last line without a
    // break still counts: "1\r\n2\r\n" and "1\r\n2" both give two lines.
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the two characters of the break. After an unterminated last line this lands
        // beyond the text's end, which ends the loop.
        start = end + 2;
    }
    return lines;
}
std::string withLine(const std::string& text, size_t index, const std::string& line) {
    std::vector<std::string> lines = linesOf(text);
    // at() throws when the index is beyond the file, so a wrong index in a damage case cannot pass
    // silently.
    lines.at(index) = line;
    std::string out;
    // Each line is written back with its break, so text that ended without one gains it here. For
    // a well-formed file the replaced line is the one difference.
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}
size_t at(int col, int row) { return static_cast<size_t>(row) * 21 + col; }

// One way to spoil a good file. change is called twice for each run, once to check that it alters
// the text and once to write the file, so it must give the same result each time.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> change;
};

// How a damaged file is opened: the name it is written under, the
// command's key, the name question and the name typed; whether the game
// it is opened from shows "Show All Move"'s marks ("Open Board..." takes
// them away before it asks).
struct Opening {
    const char* file;
    const char* key;
    const char* prompt;
    // May differ from file in letter case and leave out the extension, as a player would type it.
    const char* typed;
    bool marks;
};

// The tests queue keys, clicks and headless::call blocks, and runScript at the end plays them in
// order. Code outside a call runs while the script is still being built, so files written there
// are in place before the first key. Locals captured by reference must live until runScript
// returns, which is why loops declare them in the body and run the script before the body ends.
class FileCommands : public testing::FilesAsPlayed {
protected:
    // Each damaged form of `good`, opened from the main menu and from a
    // game in progress: "Can't load file." and everything as it was; the
    // main menu still answers.
    static void expectRefused(const std::string& good, std::span<const Damage> cases, const Opening& o) {
        for (const Damage& d : cases) {
            // A change that missed its line would leave a sound file, and the case would then test
            // nothing. ASSERT returns from this function, so the remaining cases are skipped too.
            ASSERT_NE(d.change(good), good) << d.name;
            for (bool fromGame : {false, true}) {
                const std::string where = std::string(d.name) + (fromGame ? ", from the game" : ", from the main menu");
                // Comes before each run, including the first, so that both the menu and the game
                // variant begin from start-up.
                again();
                writeBytes(o.file, d.change(good));
                Snapshot before;
                if (fromGame) {
                    testing::continuePastTitle();
                    headless::settle();
                    headless::call([] {
                        moveNow();
                        // A name different from the damaged file's, so that a refused open which
                        // took over or cleared the current name would show up in the comparison.
                        session().game.state.file.currentFileName = "mine.TGM";
                    });
                    if (o.marks) headless::type("a");
                } else {
                    headless::key(" ");
                }
                // Taken before the command's key: the name question and the message box must then
                // both have vanished from the screen for the comparison to hold. The damaged file
                // is already written and so belongs to the expected file list.
                headless::call([&] { before = take(); });
                headless::type(o.key);
                headless::call([&] { EXPECT_EQ(prompt(std::strlen(o.prompt)), o.prompt) << where; });
                answerName(o.typed);
                headless::call([&] { EXPECT_TRUE(messageShown("Can't load file.")) << where; });
                // Closes the message box; the screen can match the snapshot only after that.
                headless::key(" ");
                headless::call([&] { expectUnchanged(before, where); });
                if (!fromGame) {
                    headless::click(50, 30);  // the main menu still answers
                    headless::settle();
                    headless::call([&] { EXPECT_EQ(session().game.state.setup.boardNumber, 1) << where; });
                }
                testing::runScript();
            }
        }
    }
};

TEST_F(FileCommands, SaveAsksOnlyWithoutANameAndSaveAsAlways) {
    testing::continuePastTitle();
    headless::settle();
    headless::call([] { moveNow(); });
    headless::type("s");
    headless::call([] { EXPECT_EQ(prompt(13), "Save game as:"); });
    answerName("first");
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.file.currentFileName, "first.TGM");
        EXPECT_FALSE(session().game.state.file.gameChanged);
        EXPECT_EQ(bytesOf("first.TGM"), savedGameText(session().game));
        // After the 231 board lines the history takes nine lines per row and has one row more than
        // there are moves. One move gives 2 * 9 = 18 lines.
        EXPECT_EQ(linesOf(bytesOf("first.TGM")).size(), 231u + 18u);
        // Makes the game differ from first.TGM, so that the next Save has something new to write.
        moveNow(2);
    });
    // A name is known: no question; the file follows the game.
    headless::type("s");
    headless::call([] {
        EXPECT_NE(prompt(13), "Save game as:");
        EXPECT_FALSE(session().game.state.file.gameChanged);
        EXPECT_EQ(bytesOf("first.TGM"), savedGameText(session().game));
        // Three moves now, so four history rows: 4 * 9 = 36 lines.
        EXPECT_EQ(linesOf(bytesOf("first.TGM")).size(), 231u + 36u);
    });
    headless::type("v");
    headless::call([] { EXPECT_EQ(prompt(13), "Save game as:"); });
    answerName("second");
    headless::call([] {
        EXPECT_EQ(session().game.state.file.currentFileName, "second.TGM");
        // Equal although the current names differ: the file's own name is not part of its
        // contents.
        EXPECT_EQ(bytesOf("second.TGM"), bytesOf("first.TGM"));
    });
    // Cancelled: nothing is written, the name stays.
    headless::type("v");
    headless::key("\x1b");
    headless::call([] {
        EXPECT_EQ(session().game.state.file.currentFileName, "second.TGM");
        // filesHere also lists the picture file that the game needs, so it appears in each
        // expected set.
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "first.TGM", "second.TGM"}));
    });
    // The menu items do the same as the keys.
    headless::click(100, 70);
    headless::click(100, 16 * 8 + 90);  // "Save As..."
    headless::call([] { EXPECT_EQ(prompt(13), "Save game as:"); });
    answerName("third");
    // Without this move third.TGM would already match the game, and the check after "Save" would
    // pass even if nothing were written.
    headless::call([] { moveNow(); });
    headless::click(100, 70);
    headless::click(100, 16 * 7 + 90);  // "Save"
    headless::call([] {
        EXPECT_NE(prompt(13), "Save game as:");
        EXPECT_EQ(bytesOf("third.TGM"), savedGameText(session().game));
    });
    testing::runScript();
}

TEST_F(FileCommands, OpenRestoresBoardCountsHistoryAndClock) {
    Game saved;
    std::string tiles, moves;
    testing::continuePastTitle();
    headless::settle();
    headless::call([] {
        // Four moves and one undone leave three in the history and one to redo, so both parts of
        // the file have something to restore.
        moveNow(4);
        undoOne(session().game);
    });
    // The clock shows whole seconds: 83.7 reads as 01:23, and the file brings back exactly 83.
    headless::advance(83.7);
    headless::settle();
    headless::type("v");
    answerName("keep");
    headless::call([&] {
        // Copied after the save, when the game already carries the name keep.TGM that opening the
        // file will set again.
        saved = session().game;
        tiles = tilesShown();
        moves = movesShown();
        EXPECT_EQ(moves, "   3 ");
        EXPECT_EQ(bytesOf("keep.TGM"), savedGameText(session().game));
    });
    headless::type("n");  // another game, then the saved one back
    headless::settle();
    // Moves the time far away from the saved game's, so the clock check below can pass only if
    // opening sets the start time anew.
    headless::advance(500);
    headless::call([] { moveNow(); });
    headless::type("o");
    headless::call([] { EXPECT_EQ(prompt(10), "Open game:"); });
    answerName("keep");
    headless::settle();
    headless::call([&] {
        expectSameGame(session().game, saved, "opened");
        EXPECT_FALSE(session().game.state.file.gameChanged);
        EXPECT_EQ(tilesShown(), tiles);
        EXPECT_EQ(movesShown(), moves);
        EXPECT_EQ(clockShown(), "01:23");
        // The start time itself may differ between the two games; what must survive is the
        // distance from it to the current time.
        EXPECT_FLOAT_EQ(session().game.state.clock.clockTime - session().game.state.clock.startTime, 83.0f);
    });
    // The history is live: the undone move comes back, then all go.
    headless::arrow(kRight);
    headless::call([&] {
        EXPECT_EQ(movesShown(), "   4 ");
        EXPECT_EQ(session().game.history.redoCount, 0);
    });
    headless::arrow(kUp);
    headless::settle();
    headless::call([] {
        EXPECT_EQ(movesShown(), "   0 ");
        // 104 is the tile count of an untouched board 1, so undoing each move has brought back the
        // starting position.
        EXPECT_EQ(tilesShown(), " 104 ");
        EXPECT_EQ(session().game.history.redoCount, 4);
    });
    testing::runScript();
}

TEST_F(FileCommands, OpenGameFromTheMainMenu) {
    const Game g = testing::gameWithHistory(5, 2);
    // Written before the script runs and from a game built in memory, so this test does not depend
    // on the save commands.
    writeBytes("board1.TGM", savedGameText(g));
    headless::key(" ");
    headless::click(600, 440);  // "Open Game"
    headless::call([] { EXPECT_EQ(prompt(10), "Open game:"); });
    answerName("board1");
    headless::settle();
    headless::call([&] {
        // The game built by the fixture has no file name; opening sets one, so the expected copy
        // needs it too.
        Game want = g;
        want.state.file.currentFileName = "board1.TGM";
        expectSameGame(session().game, want, "from the main menu");
        EXPECT_EQ(movesShown(), "   3 ");
        EXPECT_EQ(tilesShown(), countField(g.state.position.tileCount));
        // No time was spent in the fixture's game, so the clock starts at zero on opening and not
        // at the time passed on the menu.
        EXPECT_EQ(clockShown(), "00:00");
        EXPECT_FALSE(onMainMenu());
    });
    headless::advance(5);
    headless::settle();
    headless::call([] { EXPECT_EQ(clockShown(), "00:05"); });
    testing::runScript();
}

TEST_F(FileCommands, CancellingAnOpenAtStartUpStaysOnTheMainMenu) {
    for (const char* key : {"o", "d"}) {
        again();
        std::vector<uint8_t> menu;
        headless::key(" ");
        headless::call([&] {
            EXPECT_TRUE(onMainMenu());
            menu = screen();
        });
        headless::type(key);
        // Proves that the key brought up a question; otherwise Escape would leave the menu
        // unchanged and the comparison below would mean nothing.
        headless::call([&] { EXPECT_NE(screen(), menu) << key << ": no question asked"; });
        headless::key("\x1b");
        headless::call([&] {
            EXPECT_TRUE(screen() == menu) << key;
            // No game has been started, so the menu is the place to go back to. With a game behind
            // it, the same cancel returns to that game, as the next test shows.
            EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::none) << key;
            EXPECT_TRUE(allNoCell(session().game.board)) << key;
            EXPECT_EQ(session().game.state.file.currentFileName, "") << key;
        });
        headless::click(50, 30);  // the menu still chooses: board 1
        headless::settle();
        headless::call([&] {
            EXPECT_EQ(session().game.state.setup.boardNumber, 1) << key;
            EXPECT_EQ(tilesShown(), " 104 ") << key;
        });
        testing::runScript();
    }
}

TEST_F(FileCommands, NewBoardThenCancellingReturnsToTheGame) {
    // With these preferences New and the like ask about unsaved moves; tests without this file go
    // on without the question. Both files are written once, ahead of the loops, and stay in place
    // across again().
    std::ofstream("VORENDAL.PRF") << kAskingPreferences;
    writeBytes("Ring.BRD", boardFileText(20));
    struct Case {
        const char* name;
        std::function<void()> toGame;
        int boardNumber;
    } boards[] = {
        {"board 1", [] {}, 1},
        {"a board of one's own",
         [] {
             headless::type("d");
             answerName("ring");
         },
         0},
    };
    // Two boards times two commands, four runs in all. A board from a file has board number 0, so
    // a return to the game that relied on the number alone would fail in the second case.
    for (const Case& c : boards) {
        for (const char* key : {"o", "d"}) {
            SCOPED_TRACE(c.name);
            again();
            Game before;
            std::vector<uint8_t> shown;
            testing::continuePastTitle();
            headless::settle();
            c.toGame();
            headless::settle();
            headless::call([&] {
                // ASSERT inside the lambda leaves just that lambda; the rest of the script still
                // plays.
                ASSERT_EQ(session().game.state.setup.boardNumber, c.boardNumber);
                ASSERT_EQ(session().game.state.progress.moveCount, 0);
            });
            headless::call([] { moveNow(2); });
            headless::advance(42);
            headless::settle();
            headless::call([] { EXPECT_EQ(clockShown(), "00:42"); });
            headless::type("a");  // Show All Move: marks on the board
            headless::call([] { EXPECT_EQ(session().view.markState, kShowAll); });
            headless::type("b");
            headless::call(
                [] { EXPECT_TRUE(messageShown("Do you want to save before procede?")); });
            headless::click(300, 260);  // "   No   "
            headless::call([&] {
                EXPECT_TRUE(onMainMenu()) << key;
                // "New Board" has shown the menu but not yet touched the game, and this copy is
                // what the cancelled command must bring back.
                before = session().game;
            });
            headless::type(key);
            headless::key("\x1b");
            headless::call([&] {
                EXPECT_FALSE(onMainMenu()) << key;
                expectSameGame(session().game, before, key);
                EXPECT_EQ(session().game.state.clock.startTime, before.state.clock.startTime) << key;
                EXPECT_TRUE(session().game.state.file.gameChanged) << key << ": still unsaved";
                EXPECT_EQ(movesShown(), "   2 ") << key;
                EXPECT_EQ(clockShown(), "00:42") << key;
                // The marks left with the menu, from the screen and the state.
                EXPECT_EQ(session().view.markState, kNoMarks) << key;
                // The order matters: the screen is kept first, then drawn over in full. Anything
                // the menu or the question left behind would be in the kept copy and missing from
                // the fresh drawing.
                shown = screen();
                drawGameScreen(session().menus, session().game, session().view);
                EXPECT_TRUE(screen() == shown) << key << ": the game screen is not as drawn afresh";
            });
            // The start time was untouched, so 42 seconds and three more read 00:45.
            headless::advance(3);
            headless::settle();
            headless::call(
                [&] { EXPECT_EQ(clockShown(), "00:45") << key << ": the clock runs on"; });
            // Still guarded: the game is unsaved.
            headless::type("n");
            headless::call(
                [] { EXPECT_TRUE(messageShown("Do you want to save before procede?")); });
            // Leaves the save question, so that the script does not end with a box still open.
            headless::key("\x1b");
            testing::runScript();
        }
    }
}

TEST_F(FileCommands, DamagedGamesAreRefusedLeavingEverythingAsItWas) {
    const std::string good = savedGameText(testing::gameWithHistory(5, 2));
    // Line numbers where the two lists start. Five moves with two undone leave three, so the
    // history has four rows of nine lines, 36 in all, and the redo rows follow directly.
    const size_t history = 231, redo = 231 + 36;
    // Each case spoils one thing. 32768 is one more than a signed 16-bit number holds, and a count
    // of 300 would need 301 * 9 = 2709 history lines, far more than the file has. The last two put
    // a bad coordinate into a list behind an intact board, so the board's own checks cannot catch
    // them.
    const Damage cases[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut in the board", [](const std::string& t) { return t.substr(0, 100 * 5); }},
        {"cut in the redo rows", [](const std::string& t) { return t.substr(0, t.size() - 5); }},
        {"not a number", [](const std::string& t) { return withLine(t, 40, " x8 "); }},
        {"beyond 16 bits", [](const std::string& t) { return withLine(t, 0, " 32768 "); }},
        {"history count -1", [](const std::string& t) { return withLine(t, at(18, 4), "-1 "); }},
        {"history count beyond the file", [](const std::string& t) { return withLine(t, at(18, 4), " 300 "); }},
        {"cell code 12", [](const std::string& t) { return withLine(t, at(3, 2), " 12 "); }},
        {"row range beyond the grid", [](const std::string& t) { return withLine(t, at(20, 9), " 17 "); }},
        {"board number 31", [](const std::string& t) { return withLine(t, at(18, 6), " 31 "); }},
        {"colour count 2", [](const std::string& t) { return withLine(t, at(18, 7), " 2 "); }},
        {"level 6", [](const std::string& t) { return withLine(t, at(18, 0), " 6 "); }},
        {"history row off the board", [=](const std::string& t) { return withLine(t, history + 9, " 20 "); }},
        {"redo row off the board", [=](const std::string& t) { return withLine(t, redo + 4, " 30 "); }},
    };
    expectRefused(good, cases, {"bad.TGM", "o", "Open game:", "BAD", true});
    // A name with no file behind it is refused the same way.
    again();
    Snapshot before;
    testing::continuePastTitle();
    headless::settle();
    headless::call([&] { before = take(); });
    headless::type("o");
    answerName("nothing");
    headless::call([] { EXPECT_TRUE(messageShown("Can't load file.")); });
    // Enter closes the box here; the other tests use the space bar.
    headless::key("\r");
    headless::call([&] { expectUnchanged(before, "no such file"); });
    testing::runScript();
}

// A game on a board of one's own whose last line, the board's name, is
// gone: the message box says so, centred in its row, and the game loads
// without the name.
TEST_F(FileCommands, AGameWithoutItsBoardsNameSaysSoAndLoads) {
    Game g = testing::gameWithHistory(5, 2);
    setCustomBoard(g.state.setup);
    g.state.file.customBoardName = "RING.BRD";
    const std::string whole = savedGameText(g);
    // The cuts below count characters from the end, so the name must really be the last line and
    // must follow a number line that ends in a blank.
    ASSERT_TRUE(whole.ends_with(" \r\nRING.BRD\r\n"));
    // Takes off ten characters, the eight of the name and its line break. The second file loses
    // two more, so its last number ends the file without a break.
    const std::string noName = whole.substr(0, whole.size() - std::strlen("RING.BRD\r\n"));
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"the name line gone", noName},
        {"the last line break gone too", noName.substr(0, noName.size() - 2)},
    };
    // 22 characters in a row of 28 leave six blanks, three on each side.
    const std::string message = "Can't save high score.";
    for (const auto& f : files) {
        for (bool fromGame : {false, true}) {
            const std::string where = std::string(f.name) + (fromGame ? ", from the game" : ", from the main menu");
            again();
            writeBytes("noname.TGM", f.text);
            if (fromGame) {
                testing::continuePastTitle();
                headless::settle();
            } else {
                headless::key(" ");
            }
            headless::type("o");
            answerName("NONAME");
            headless::call([&] {
                // 28 columns from column 26, the text centred, rounding left.
                EXPECT_EQ(textAt(14, 26, 28), "   " + message + "   ") << where;
                EXPECT_EQ(textAt(17, 38, 4), " OK ") << where;
            });
            headless::key(" ");
            headless::settle();
            headless::call([&] {
                EXPECT_FALSE(messageShown(message)) << where << ": shown once";
                const Game& got = session().game;
                // The board is still known to be the player's own; the lost line costs the name
                // and nothing else.
                EXPECT_EQ(got.state.setup.boardKind, BoardKind::custom) << where;
                EXPECT_EQ(got.state.file.customBoardName, "") << where;
                EXPECT_EQ(got.state.file.currentFileName, "noname.TGM") << where;
                // Five moves less the two undone ones, which wait in the redo list.
                EXPECT_EQ(got.history.historyCount, 3) << where;
                EXPECT_EQ(got.history.redoCount, 2) << where;
                EXPECT_EQ(movesShown(), "   3 ") << where;
                EXPECT_EQ(tilesShown(), countField(g.state.position.tileCount)) << where;
                const std::vector<uint8_t> shown = screen();
                drawGameScreen(session().menus, session().game, session().view);
                EXPECT_TRUE(screen() == shown) << where << ": the game screen is not as drawn afresh";
            });
            testing::runScript();
        }
    }
}

// A history is read under the game's own colours: a move or an undone
// move that makes grey is damage in a game without grey, and Redo there
// can never make it; in a game of "Gray, too" the same file opens.
TEST_F(FileCommands, AHistoryBeyondTheGamesColoursIsRefused) {
    // Red over yellow onto green makes grey.
    Game moved = testing::drawnBoard({".134011"}, 0, 7);
    // Set before the move, since the game must allow seven colours for grey to be a legal result.
    moved.state.setup.gameColourCount = 7;
    applyMove(moved, {2, 1}, {4, 1});
    ASSERT_EQ(moved.board.at(4, 1), kGrey);
    // The same game with its one move taken back, so that grey no longer stands on the board and
    // appears only when the redo row is played.
    Game undone = moved;
    undoMove(undone, 0);
    ASSERT_EQ(undone.history.redoCount, 1);
    struct Case {
        const char* name;
        const Game& game;
        int colours;
    } cases[] = {
        {"a move that made grey, 6 colours", moved, 6},
        {"an undone move that makes grey, 6 colours", undone, 6},
        {"an undone move that makes grey, 3 colours", undone, 3},
        {"a move that made grey, grey too", moved, 7},
        {"an undone move that makes grey, grey too", undone, 7},
    };
    for (const Case& c : cases) {
        again();
        const std::string text = savedGameText(c.game);
        writeBytes("grey.TGM", withLine(text, at(18, 7), " " + std::to_string(c.colours) + " "));
        Snapshot before;
        testing::continuePastTitle();
        headless::settle();
        headless::call([&] {
            moveNow();
            before = take();
        });
        headless::type("o");
        answerName("grey");
        if (c.colours < 7) {
            headless::call([&] { EXPECT_TRUE(messageShown("Can't load file.")) << c.name; });
            headless::key(" ");
            headless::call([&] { expectUnchanged(before, c.name); });
        } else {
            headless::settle();
            // For the game whose move was undone this makes the grey tile; for the other there is
            // nothing to redo. Both then stand at one move with grey at (4, 1), so one set of
            // checks serves.
            headless::arrow(kRight);  // Redo, when there is one
            headless::call([&] {
                EXPECT_EQ(session().game.state.file.currentFileName, "grey.TGM") << c.name;
                EXPECT_EQ(session().game.state.position.colourLimit, kGrey) << c.name;
                EXPECT_EQ(session().game.board.at(4, 1), kGrey) << c.name;
                EXPECT_EQ(movesShown(), "   1 ") << c.name;
            });
        }
        testing::runScript();
    }
}

TEST_F(FileCommands, DamagedBoardsAreRefusedLeavingEverythingAsItWas) {
    const std::string good = boardFileText(20);
    // The board file shares the layout of a saved game's first 231 lines, so at() finds its cells
    // as well.
    const Damage cases[] = {
        {"short", [](const std::string& t) { return t.substr(0, t.size() - 6); }},
        {"not a number", [](const std::string& t) { return withLine(t, 30, "ten "); }},
        {"grid kind 5", [](const std::string& t) { return withLine(t, at(18, 1), " 5 "); }},
        {"cell code 12", [](const std::string& t) { return withLine(t, at(5, 5), " 12 "); }},
    };
    // marks is false because this command clears them before asking, and a snapshot taken with
    // marks on could not match afterwards.
    expectRefused(good, cases, {"bad.BRD", "d", "Open board:", "bad", false});
}

TEST_F(FileCommands, AFailedSaveSaysSoAndKeepsTheEarlierFile) {
    std::string earlier;
    testing::continuePastTitle();
    headless::settle();
    headless::call([] { moveNow(); });
    headless::type("v");
    answerName("keep");
    headless::call([&] {
        earlier = bytesOf("keep.TGM");
        EXPECT_EQ(earlier, savedGameText(session().game));
        moveNow();
        // The temporary file cannot be made.
        fs::create_directory("keep.TGM.tmp");
    });
    headless::type("s");
    headless::call([] { EXPECT_TRUE(messageShown("Can't save.")); });
    headless::key(" ");
    headless::call([&] {
        EXPECT_EQ(bytesOf("keep.TGM"), earlier);
        EXPECT_TRUE(fs::is_directory("keep.TGM.tmp"));
        EXPECT_TRUE(fs::is_empty("keep.TGM.tmp"));
        EXPECT_TRUE(session().game.state.file.gameChanged) << "still unsaved";
        // Clears the first obstacle, so that the next save gets past the temporary file and fails
        // at the later step. remove deletes a directory only when it is empty, as was just
        // checked.
        fs::remove("keep.TGM.tmp");
        // A directory stands where the file would go.
        fs::create_directory("dir.TGM");
    });
    headless::type("v");
    answerName("dir");
    headless::call([] { EXPECT_TRUE(messageShown("Can't save.")); });
    headless::key(" ");
    headless::call([&] {
        EXPECT_TRUE(fs::is_directory("dir.TGM"));
        EXPECT_TRUE(fs::is_empty("dir.TGM"));
        // The list has no dir.TGM.tmp: a save that fails at the last step also takes its temporary
        // file away.
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "keep.TGM", "dir.TGM"}));
        // The typed name is taken over even though the save failed, while the game still counts as
        // unsaved.
        EXPECT_EQ(session().game.state.file.currentFileName, "dir.TGM");
        EXPECT_TRUE(session().game.state.file.gameChanged);
        EXPECT_EQ(bytesOf("keep.TGM"), earlier);
    });
    testing::runScript();
}

TEST_F(FileCommands, TheSaveQuestionsYesSavesAndTheCommandGoesOn) {
    std::ofstream("VORENDAL.PRF") << kAskingPreferences;
    std::string want;
    testing::continuePastTitle();
    headless::settle();
    headless::call([&] {
        moveNow(2);
        // Taken before New, so the comparison shows that the old game was written and not the one
        // that replaces it.
        want = savedGameText(session().game);
    });
    headless::type("n");
    headless::call([] { EXPECT_TRUE(messageShown("Do you want to save before procede?")); });
    headless::click(410, 262);  // "  Yes   "
    headless::call([] { EXPECT_EQ(prompt(13), "Save game as:"); });
    answerName("asked");
    headless::settle();
    headless::call([&] {
        EXPECT_EQ(bytesOf("asked.TGM"), want);
        EXPECT_EQ(session().game.state.progress.moveCount, 0) << "New went on";
        EXPECT_EQ(movesShown(), "   0 ");
        // The new game does not inherit the name asked.TGM; otherwise the next Yes would overwrite
        // that file without a question.
        EXPECT_EQ(session().game.state.file.currentFileName, "");
        moveNow();
    });
    // Yes, then the name cancelled: nothing saved, New still goes on.
    headless::type("n");
    headless::key("\r");  // Enter answers "  Yes   "
    headless::call([] { EXPECT_EQ(prompt(13), "Save game as:"); });
    // Cancels the name alone. The command that raised the question still goes on, and the moves of
    // the old game are gone.
    headless::key("\x1b");
    headless::settle();
    headless::call([&] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "VORENDAL.PRF", "asked.TGM"}));
        EXPECT_EQ(bytesOf("asked.TGM"), want);
        moveNow();
    });
    // With a name known, Yes saves under it without a question.
    headless::type("v");
    answerName("named");
    headless::call([&] {
        // A move after the save makes the game unsaved again, so that leaving asks at all.
        moveNow();
        want = savedGameText(session().game);
    });
    headless::type("x");
    headless::click(410, 262);
    // The exit command ends the program, so the script is run to that point and the file is looked
    // at afterwards.
    testing::runToExit();
    EXPECT_EQ(bytesOf("named.TGM"), want);
}

TEST_F(FileCommands, LetterCaseOfTypedNames) {
    const Game g = testing::gameWithHistory(5, 2);
    writeBytes("MyGame.TGM", savedGameText(g));
    for (const char* typed : {"mygame", "MYGAME", "myGAME.tgm"}) {
        again();
        headless::key(" ");
        headless::type("o");
        answerName(typed);
        headless::settle();
        headless::call([&] {
            EXPECT_EQ(session().game.state.setup.boardNumber, 1) << typed;
            // The name kept is the one on disk, not the one typed, and an extension already typed
            // is not added twice.
            EXPECT_EQ(session().game.state.file.currentFileName, "MyGame.TGM") << typed;
            EXPECT_EQ(session().game.state.progress.moveCount, g.state.progress.moveCount) << typed;
        });
        testing::runScript();
    }
    again();
    testing::continuePastTitle();
    headless::settle();
    headless::type("v");
    // A foreign extension is replaced: the file becomes NewOne.TGM, not NewOne.brd.TGM.
    answerName("NewOne.brd");
    headless::call([] { moveNow(); });
    headless::type("v");
    answerName("MYGAME");  // over the existing file, in its own case
    headless::call([] {
        // A second file in capitals would show up in this set, so the save must have found the
        // existing one.
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "NewOne.TGM", "MyGame.TGM"}));
        EXPECT_EQ(bytesOf("MyGame.TGM"), savedGameText(session().game));
    });
    testing::runScript();
}

// A typed name with a directory or a drive before it names a file in the
// game's folder: nothing is written beside it, below it or as a hidden
// file, and the same name opens that file again.
TEST_F(FileCommands, ANameWithAPathStaysInTheGamesFolder) {
    fs::create_directory("sub");
    testing::continuePastTitle();
    headless::settle();
    headless::call([] { moveNow(); });
    headless::type("v");
    // Three ways to lead out of the folder: a parent, a subfolder and a drive with backslashes.
    // Only the last part is kept, giving up.TGM, in.TGM and way.TGM.
    answerName("../up");
    headless::type("v");
    answerName("sub/in");
    headless::type("v");
    answerName("c:\\dos\\way");
    headless::settle();
    std::string saved;
    headless::call([&] {
        saved = savedGameText(session().game);
        // The game is now at two moves while the files hold one, so a count of 1 at the end proves
        // that the open took place.
        moveNow();
    });
    headless::type("o");
    answerName("..\\UP");
    headless::settle();
    // A value no game can have, so a call that never ran would be noticed.
    int moves = -1;
    std::string current;
    headless::call([&] {
        moves = session().game.state.progress.moveCount;
        current = session().game.state.file.currentFileName;
    });
    testing::runScript();
    EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "sub", "up.TGM", "in.TGM", "way.TGM"}));
    EXPECT_TRUE(fs::is_empty("sub"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "up.TGM"));
    for (const char* name : {"up.TGM", "in.TGM", "way.TGM"}) EXPECT_TRUE(bytesOf(name) == saved) << name;
    EXPECT_EQ(current, "up.TGM");
    EXPECT_EQ(moves, 1);
}

TEST_F(FileCommands, ABoardFileStartsAGameOnBoardZero) {
    writeBytes("Ring.BRD", boardFileText(20));
    Board template20;
    // The expected tile count comes from the built-in board that the file's text was made from.
    // The header in row 1 gives the number of rows, and both missing cells and empty ones (0) are
    // left out.
    loadLevel(template20, 20);
    int tiles = 0;
    for (int r = 1; r <= rowCount(template20.at(kHeaderCol, 1)); ++r)
        for (int c = template20.first(r); c <= template20.last(r); ++c)
            if (template20.at(c, r) != kNoCell && template20.at(c, r) != 0) ++tiles;
    // Captures the count by value, as the checks run later from within the script. The board's
    // name must appear as it is on disk, whatever case was typed.
    const auto expectRing = [tiles](const std::string& where) {
        EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::custom) << where;
        EXPECT_EQ(session().game.state.file.customBoardName, "Ring.BRD") << where;
        EXPECT_EQ(session().game.state.progress.moveCount, 0) << where;
        EXPECT_EQ(session().game.state.position.tileCount, tiles) << where;
        EXPECT_EQ(tilesShown(), countField(tiles)) << where;
    };
    // From the main menu.
    headless::key(" ");
    headless::click(440, 440);  // "Open Board"
    headless::call([] { EXPECT_EQ(prompt(11), "Open board:"); });
    answerName("ring");
    headless::settle();
    headless::call([&] { expectRing("from the main menu"); });
    testing::runScript();

    // From the game; then the custom game saved and opened again.
    again();
    Game saved;
    testing::continuePastTitle();
    headless::settle();
    // Leaves a move in the old game, so that the zero move count checked after opening shows a
    // fresh start.
    headless::call([] { moveNow(); });
    headless::type("d");
    answerName("RING");
    headless::settle();
    headless::call([&] {
        expectRing("from the game");
        moveNow(2);
        undoOne(session().game);
    });
    headless::type("v");
    answerName("custom");
    headless::call([&] {
        saved = session().game;
        const std::string text = bytesOf("custom.TGM");
        EXPECT_EQ(text, savedGameText(session().game));
        const auto lines = linesOf(text);
        // 231 board lines, two history rows of nine for the one move left, one redo row of eight,
        // and the board's name: 258 lines.
        EXPECT_EQ(lines.size(), 231u + 18u + 8u + 1u);
        EXPECT_EQ(lines.back(), "Ring.BRD");
    });
    headless::type("n");
    headless::settle();
    headless::type("o");
    answerName("custom");
    headless::settle();
    headless::call([&] {
        expectSameGame(session().game, saved, "the custom game opened");
        EXPECT_EQ(movesShown(), "   1 ");
    });
    testing::runScript();
}

TEST_F(FileCommands, SolvingABuiltInBoardRecordsTheBestPlayer) {
    testing::continuePastTitle();
    headless::settle();
    // Board 1's category with two tiles left, one jump to go.
    headless::call([] {
        // Columns 2 and 3 hold a tile each and column 4 is empty, so the jump from 2 to 4 leaves a
        // single tile and solves the board.
        testing::installBoard(0, {".110"});
        setBuiltInBoard(session().game.state.setup, 1);
        // The slot depends on colour count and level, so it is worked out again once the board is
        // set up as a built-in one.
        session().game.state.setup.scoreSlot = scoreSlotFor(session().game.state.setup.gameColourCount, session().game.state.setup.gameLevel);
    });
    headless::advance(7);
    headless::settle();
    const auto from = testing::cellCentre(0, {2, 1}), to = testing::cellCentre(0, {4, 1});
    headless::click(from.x, from.y);
    headless::click(to.x, to.y);
    headless::call([] { EXPECT_TRUE(messageShown("You did it!")); });
    headless::key(" ");
    headless::call([] { EXPECT_EQ(prompt(29), "You're the best player. Name:"); });
    answerName("Ann");
    headless::type("h");
    headless::call([] {
        EXPECT_EQ(textAt(13, 25, 3), "Ann");
        EXPECT_EQ(textAt(14, 25, 10), "Move  :  1");
        EXPECT_EQ(textAt(15, 25, 13), "Time  : 00:07");
        const std::string file = bytesOf(kScoreFile);
        ASSERT_EQ(file.size(), 544u);
        // At offset 510 stand the moves and the seconds, two bytes each with the low byte first: 1
        // and 7. The name follows at 514. The length 4 is given because the text holds zero bytes,
        // at the first of which a plain C string would end.
        EXPECT_EQ(file.substr(510, 7), std::string("\x01\x00\x07\x00", 4) + "Ann");
    });
    headless::click(220, 262);  // " Erase "
    headless::type("h");
    headless::call([] {
        EXPECT_TRUE(messageShown("No score was recorded."));
        const std::string file = bytesOf(kScoreFile);
        // Erasing clears the record in place; the file keeps its full length.
        ASSERT_EQ(file.size(), 544u);
        EXPECT_EQ(file.substr(510, 4), std::string(4, '\0'));
    });
    headless::key(" ");
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
