// Saved games and boards brought in while the game runs (on the page,
// dropped, chosen or launched with): opened as "Open Game" and "Open
// Board" open theirs from the main menu, the game screen and the editor,
// after the save question where there is work to lose; stored under
// their names, a stored file of the same name replaced only after a
// question; of several at once, each refused one named.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/session.h"
#include "files/game_file.h"
#include "platform/headless.h"
#include "tests/screens/files_as_played.h"
#include "tests/support/harness.h"
#include "ui/brought_in.h"
#include "ui/menus.h"

namespace vorendal {
namespace {

using testing::boardFileText;
using testing::bytesOf;
using testing::filesHere;
using testing::kAskingPreferences;
using testing::messageShown;
using testing::moveNow;
using testing::movesShown;
using testing::textAt;
using testing::writeBytes;

// The game is run from a script of queued keys, clicks and calls that runScript() plays, so what a
// test expects midway is itself a queued call. The fixture gives the game a file source that reads
// its own queue of batches; bringIn() adds a batch at its turn in the script, and the game takes
// it when it idles. The small functions here tell from the screen's text, and for two of them the
// menu set, where the player is. Tests with several rounds in one body use again() or go back to
// the main menu between them.
bool onMainMenu() { return textAt(28, 67, 9) == "Open Game"; }
// The game screen and the editor write their titles at the same place, so both the menu set and
// the text are checked: the switch and the drawing.
bool onGameScreen() { return session().menus.set == MenuSetId::Game && textAt(5, 12, 8) == "Vorendal"; }
bool inEditor() { return session().menus.set == MenuSetId::Editor && textAt(5, 12, 6) == "  Edit"; }
// Compares only as many characters as the question has; what follows on the row is not looked at.
bool asked(const std::string& question) { return textAt(14, 24, static_cast<int>(question.size())) == question; }

// Compared with the screen letter for letter, so it must stay spelled as the game draws it.
const char* const kSaveQuestion = "Do you want to save before procede?";

class BroughtIn : public testing::FilesAsPlayed {
protected:
    void SetUp() override {
        FilesAsPlayed::SetUp();
        // The first function says whether a batch waits, the second hands over the oldest. The
        // second may be called only after the first said yes, as front() needs a batch.
        setFileSource({[this] { return !batches.empty(); },
                       [this] {
                           // Copied out first, because pop_front() destroys the batch.
                           std::vector<FileBytes> b = batches.front();
                           batches.pop_front();
                           return b;
                       }});
    }
    void TearDown() override {
        // The source's functions hold this fixture's address, so they are taken away before the
        // fixture is gone.
        setFileSource({});
        FilesAsPlayed::TearDown();
    }
    // Files brought in at once, when the game next idles.
    void bringIn(std::vector<FileBytes> files) {
        // The files are captured by value: the call runs later, when bringIn() has long returned.
        headless::call([this, files] { batches.push_back(files); });
    }
    // The text of a game of board 1 with `moves` moves, from a run of its own.
    std::string gameText(int moves) {
        // This plays a whole script, so call it before queueing steps of the test's own, which
        // would otherwise be played here. The text is filled in during runScript(), and again()
        // then lets the caller begin afresh.
        std::string text;
        testing::continuePastTitle();
        headless::settle();
        headless::call([&] {
            moveNow(moves);
            text = savedGameText(session().game);
        });
        testing::runScript();
        again();
        return text;
    }

    std::deque<std::vector<FileBytes>> batches;
};

// The tile positions of board 17.
int tilesOf17() {
    Board b;
    loadLevel(b, 17);
    int n = 0;
    // Stops before kHeaderCol, so nothing kept from that column on is counted as a tile.
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kHeaderCol; ++c) n += b.cells[r][c] > kNoCell;
    return n;
}

TEST_F(BroughtIn, AGameOpensAndABoardStartsANewGameFromEveryScreen) {
    const std::string three = gameText(3);
    // reach only queues the steps to the screen; there is asked later, from inside the script,
    // whether they led to it.
    struct Case {
        const char* where;
        std::function<void()> reach;  // from the game screen of board 1
        std::function<bool()> there;
    } places[] = {
        {"the main menu", [] { headless::type("b"); }, onMainMenu},
        {"the game screen", [] {}, onGameScreen},
        {"the editor", [] { headless::type("e"); }, inEditor},
    };
    for (const Case& c : places) {
        for (const bool board : {false, true}) {
            const std::string where = std::string(board ? "a board" : "a game") + " brought in on " + c.where;
            again();
            // The round before left its file, and the exact list of files checked below would show
            // it beside the new one.
            std::filesystem::remove("mine.BRD");
            std::filesystem::remove("Three.TGM");
            testing::continuePastTitle();
            headless::settle();
            c.reach();
            headless::call([&] { EXPECT_TRUE(c.there()) << where; });
            if (board) bringIn({{"mine.brd", boardFileText(17)}});
            else bringIn({{"Three.tgm", three}});
            headless::settle();
            headless::call([&] {
                const GameState& s = session().game.state;
                EXPECT_TRUE(onGameScreen()) << where;
                if (board) {
                    EXPECT_EQ(s.setup.boardKind, BoardKind::custom) << where;
                    EXPECT_EQ(s.file.customBoardName, "mine.BRD") << where;
                    EXPECT_EQ(s.progress.moveCount, 0) << where;
                    // Shows that the board brought in was really loaded, and not only its name
                    // taken over.
                    EXPECT_EQ(s.position.tileCount, tilesOf17()) << where;
                    EXPECT_EQ(bytesOf("mine.BRD"), boardFileText(17)) << where;
                } else {
                    EXPECT_EQ(s.file.currentFileName, "Three.TGM") << where;
                    EXPECT_EQ(movesShown(), "   3 ") << where;
                    EXPECT_EQ(bytesOf("Three.TGM"), three) << where;
                }
                // The whole list is compared, so a second copy under the name as brought in, such
                // as mine.brd beside mine.BRD, would fail.
                EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", board ? "mine.BRD" : "Three.TGM"}))
                    << where;
            });
            testing::runScript();
        }
    }
}

TEST_F(BroughtIn, TheSaveQuestionComesFirstWhereThereIsWorkToLose) {
    const std::string three = gameText(3);
    struct Case {
        const char* where;
        std::function<void()> reach;  // from the game screen of board 1
        // The changed flag is set by hand, as the move is made directly and not through the
        // player's keys.
        std::function<bool()> there;
    } places[] = {
        {"a game of one move", [] { headless::call([] { moveNow(); session().game.state.file.gameChanged = true; }); },
         onGameScreen},
        {"a board changed in the editor",
         [] {
             headless::type("e");
             headless::call([] { session().game.state.file.gameChanged = true; });
         },
         inEditor},
    };
    for (const Case& c : places) {
        again();
        std::filesystem::remove("Three.TGM");
        // Written at once, while the steps below are only queued, so the preferences are in place
        // before the script plays.
        writeBytes("VORENDAL.PRF", kAskingPreferences);
        testing::continuePastTitle();
        headless::settle();
        c.reach();
        // Cancel: nothing is taken.
        bringIn({{"Three.tgm", three}});
        headless::call([&] { EXPECT_TRUE(asked(kSaveQuestion)) << c.where; });
        headless::key("\x1b");
        headless::settle();
        headless::call([&] {
            EXPECT_TRUE(c.there()) << c.where;
            // Cancel must come before the storing as well as the opening: the file may not be
            // there at all.
            EXPECT_EQ(bytesOf("Three.TGM"), "<none>") << c.where;
        });
        // No: opened.
        bringIn({{"Three.tgm", three}});
        headless::call([&] { EXPECT_TRUE(asked(kSaveQuestion)) << c.where; });
        // No gives up the work at hand but goes on with the opening, unlike Escape above.
        headless::click(320, 262);  // "   No   "
        headless::settle();
        headless::call([&] {
            EXPECT_TRUE(onGameScreen()) << c.where;
            EXPECT_EQ(session().game.state.file.currentFileName, "Three.TGM") << c.where;
            EXPECT_EQ(movesShown(), "   3 ") << c.where;
        });
        testing::runScript();
    }
}

TEST_F(BroughtIn, AStoredFileOfTheSameNameInAnyCaseIsReplacedOnlyAfterAsking) {
    const std::string three = gameText(3);
    // Two games of different length, so both the stored bytes and the move count tell which one is
    // there.
    const std::string five = gameText(5);
    writeBytes("AfterCle.TGM", three);
    const std::string question = "Replace the stored AfterCle.TGM?";
    headless::key(" ");
    // No: neither stored nor opened.
    bringIn({{"aftercle.tgm", five}});
    // The calls may capture the test's variables by reference because runScript() plays them
    // before the test returns.
    headless::call([&] {
        EXPECT_TRUE(asked(question));
        EXPECT_EQ(headless::said(), question);
    });
    headless::type("n");
    headless::settle();
    headless::call([&] {
        EXPECT_TRUE(onMainMenu());
        EXPECT_EQ(bytesOf("AfterCle.TGM"), three);
        // Where file names differ by case, a separate aftercle.tgm would show up in this list.
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "AfterCle.TGM"}));
    });
    // Yes: replaced under the stored file's own spelling, and opened.
    bringIn({{"aftercle.tgm", five}});
    headless::call([&] { EXPECT_TRUE(asked(question)); });
    headless::type("y");
    headless::settle();
    headless::call([&] {
        EXPECT_TRUE(onGameScreen());
        EXPECT_EQ(movesShown(), "   5 ");
        EXPECT_EQ(session().game.state.file.currentFileName, "AfterCle.TGM");
        EXPECT_EQ(bytesOf("AfterCle.TGM"), five);
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "AfterCle.TGM"}));
    });
    // The same bytes again replace nothing: no question, opened.
    headless::type("b");
    // Had a question come up, it would still be waiting for its answer and the game screen check
    // would fail.
    bringIn({{"AFTERCLE.TGM", five}});
    headless::settle();
    headless::call([&] {
        EXPECT_TRUE(onGameScreen());
        EXPECT_EQ(movesShown(), "   5 ");
    });
    testing::runScript();
}

// The question's keys: Enter, Ctrl+C and Y replace and open, Escape and N
// leave the stored file and stay on the main menu.
TEST_F(BroughtIn, TheReplaceQuestionIsAnsweredByKeys) {
    const std::string three = gameText(3);
    const std::string five = gameText(5);
    size_t answered = 0;
    headless::key(" ");
    // k refers to the entry in the table, so the queued calls can still use it after the loop has
    // moved on.
    for (const auto& k : testing::kYesNoKeys) {
        // Queued, not written at once: a Yes in the round before has left the five-move game
        // there, and the same bytes again would bring no question.
        headless::call([&] { writeBytes("Kept.TGM", three); });
        bringIn({{"kept.tgm", five}});
        headless::call([&] { EXPECT_TRUE(asked("Replace the stored Kept.TGM?")) << k.name; });
        headless::key(k.key);
        headless::settle();
        headless::call([&] {
            EXPECT_EQ(bytesOf("Kept.TGM"), k.yes ? five : three) << k.name;
            EXPECT_TRUE(k.yes ? onGameScreen() : onMainMenu()) << k.name;
            ++answered;
        });
        // After No the main menu is still there, so only a Yes needs the way back.
        if (k.yes) headless::type("b");  // "New Board...": the main menu again
    }
    testing::runScript();
    // Every key's round must have reached its checks, or the script stopped short.
    EXPECT_EQ(answered, std::size(testing::kYesNoKeys));
}

// A stored file too big to compare is still the player's: asked about,
// and kept on No.
TEST_F(BroughtIn, AStoredFileThatCannotBeComparedIsAskedAbout) {
    const std::string five = gameText(5);
    // 2 << 20 is 2,097,152 bytes, which the game does not read for the comparison.
    const std::string big(size_t{2} << 20, 'x');
    headless::key(" ");
    headless::call([&] { writeBytes("Kept.TGM", big); });
    bringIn({{"kept.tgm", five}});
    headless::call([] { EXPECT_TRUE(asked("Replace the stored Kept.TGM?")); });
    headless::key("n");
    headless::settle();
    bool looked = false;
    headless::call([&] {
        looked = true;
        EXPECT_EQ(bytesOf("Kept.TGM"), big);
        EXPECT_TRUE(onMainMenu());
    });
    testing::runScript();
    EXPECT_TRUE(looked);
}

TEST_F(BroughtIn, OfSeveralAtOnceEachRefusedOneIsNamedAndTheFirstGoodOneOpens) {
    const std::string three = gameText(3);
    headless::key(" ");
    // The order matters: messages come in the order of the batch, and Three.tgm stands before
    // mine.brd, so it is the one opened. notes.txt holds a good game and is refused for its ending
    // alone; the last name is cut to 13 letters and three dots.
    bringIn({{"broken.TGM", " 1 \r\nno game\r\n"},
             {"Three.tgm", three},
             {"notes.txt", three},
             {"mine.brd", boardFileText(17)},
             {"a name longer than the box.brd", "no board"}});
    // Each message waits for a key before the next one shows.
    for (const char* message : {"Can't load broken.TGM.", "Can't load notes.txt.", "Can't load a name longer..."}) {
        headless::call([message] {
            EXPECT_TRUE(messageShown(message)) << message << " | " << textAt(14, 21, 44);
            EXPECT_EQ(headless::said(), message);
        });
        headless::key(" ");
    }
    headless::settle();
    headless::call([&] {
        EXPECT_TRUE(onGameScreen());
        EXPECT_EQ(session().game.state.file.currentFileName, "Three.TGM");
        // Both good files are stored though only the first is opened, and none of the refused ones
        // is kept.
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "Three.TGM", "mine.BRD"}));
    });
    // One alone refused says what "Open Game" says.
    headless::type("b");
    bringIn({{"broken.brd", " 1 \r\nno board\r\n"}});
    headless::call([] { EXPECT_TRUE(messageShown("Can't load file.")); });
    headless::key(" ");
    headless::settle();
    headless::call([] { EXPECT_TRUE(onMainMenu()); });
    testing::runScript();
}

TEST_F(BroughtIn, FilesWaitWhileADialogIsOpen) {
    const std::string three = gameText(3);
    headless::key(" ");
    headless::type("o");
    bringIn({{"Three.tgm", three}});
    // Lets the game idle with the dialog open, which is when the batch could be taken too early.
    headless::settle();
    headless::call([] { EXPECT_EQ(textAt(13, 25, 10), "Open game:"); });
    headless::key("\x1b");
    headless::settle();
    headless::call([] {
        // No further bringIn() is needed: the batch waited in the queue and is taken once Escape
        // has closed the dialog.
        EXPECT_TRUE(onGameScreen());
        EXPECT_EQ(movesShown(), "   3 ");
    });
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
