// The high-score check after a solved game and the "High Score" dialog,
// run from inside the game on board 1 with the default preferences
// ("Rainbow", "Normal": category 4).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/dispatcher.h"
#include "app/high_score.h"
#include "app/session.h"
#include "files/file_rules.h"
#include "files/score_file.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/harness.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::textAt;

std::string fileBytes() { return readWholeFile(kScoreFile, kLargestScoreFile).value_or("<none>"); }
void writeBytes(const std::string& bytes) {
    std::ofstream(kScoreFile, std::ios::binary) << bytes;
}

// Both corners are included and the pixels go row by row, one entry each. The dialog's area
// 170..470 by 174..290 thus gives 301 * 117 = 35217 entries, and two results compare equal only
// when the whole area matches.
std::vector<uint8_t> frameArea(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) out.push_back(platform::frame().pixels[y][x]);
    return out;
}
std::vector<uint8_t> dialogArea() { return frameArea(170, 174, 470, 290); }

// Each test queues a script between begin() and finish(), and nothing in it runs before finish().
// A callback that opens a dialog stays inside that call while the dialog takes the steps queued
// after it. Input meant for a dialog is therefore queued after the call that opens it, and what
// that callback reads last is the state once the dialog has closed.
class HighScore : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
    }
    // A fresh run with no VORENDAL.HIS.
    static void begin() {
        // The score file goes first, so a test that needs one writes it after begin(). The error
        // code keeps a failed removal from throwing.
        std::error_code ec;
        fs::remove(kScoreFile, ec);
        headless::reset();
        resetSession();
        // The title's steps are queued after the reset and ahead of the test's own, so a test's
        // first callback already finds the game on the board.
        testing::continuePastTitle();
        headless::settle();
    }
    // Ends the run and checks it went through its whole script.
    static void finish() {
        // The queued callbacks run in here. Whatever they capture must still be alive now, and the
        // flags they set mean something only after this returns.
        EXPECT_EQ(runProgram(), 0);
        EXPECT_TRUE(headless::scriptDone());
    }
    // The game on board 1 solved in `moves` moves after `elapsed` seconds
    // on the clock.
    static void solved(int moves, double elapsed) {
        // The state belongs to the running session, so this is called from inside a queued
        // callback, not while the script is being built. A failed ASSERT leaves only this
        // function: the callback goes on with the state as it was.
        GameState& s = session().game.state;
        ASSERT_EQ(s.setup.boardNumber, 1);
        ASSERT_EQ(s.setup.scoreSlot, 4);
        s.progress.moveCount = moves;
        // Only the difference of the two times matters. Near 43300 a float moves in steps of
        // 1/256, so 64.5 seconds is held exactly (43300 - 43235.5) and the half-second case really
        // is a half; 65.4 is slightly off but still rounds to 65.
        s.clock.shownTime = static_cast<float>(43300.0);
        s.clock.startTime = static_cast<float>(43300.0 - elapsed);
    }
};

// The offset in bytes of the record for board 1, category 4. A record takes 34 bytes: moves and
// time in two bytes each, low byte first, then 30 of name filled up with spaces. 510 is 15 * 34,
// so 15 whole records stand before it.
constexpr size_t kBoardOneNormal = 510;

// Follows one record from the clock to the bytes on disk: 23 moves are 0x17, and 65.4 seconds
// round to 65, 0x41.
TEST_F(HighScore, TheFirstSolutionAsksForTheNameAndCreatesTheFile) {
    begin();
    bool recorded = false, ended = true, asked = false;
    std::vector<uint8_t> before, after;
    // checkBestResult waits for the name within this callback, so the next callback looks at the
    // open dialog, and `after` is taken only once Enter has closed it.
    headless::call([&] {
        solved(23, 65.4);
        before = dialogArea();
        recorded = checkBestResult(session().buttons, session().game.state);
        ended = sessionEnding();
        after = dialogArea();
    });
    headless::call([&] {
        asked = true;
        EXPECT_EQ(textAt(13, 25, 29), "You're the best player. Name:");
    });
    headless::type("Ann");
    headless::key("\r");
    finish();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(recorded);
    EXPECT_FALSE(ended);
    EXPECT_EQ(after, before);  // the screen beneath is back
    const std::string file = fileBytes();
    // An ASSERT, because substr(510) below throws on a shorter string. 544 is 510 + 34: the file
    // ends with the record just written, and the records before it are filled with zero bytes.
    ASSERT_EQ(file.size(), 544u);
    EXPECT_EQ(file.substr(0, kBoardOneNormal), std::string(kBoardOneNormal, '\0'));
    EXPECT_EQ(file.substr(kBoardOneNormal),
              std::string("\x17\x00\x41\x00", 4) + "Ann" + std::string(27, ' '));
}

TEST_F(HighScore, OnlyABetterResultReplacesTheRecord) {
    struct Case {
        const char* name;
        int moves;
        double elapsed;
        bool better;
        int recordedTime;
    } cases[] = {
        {"same moves, same rounded time", 23, 65.4, false, 65},
        {"same moves, rounds to the same time", 23, 64.6, false, 65},
        {"same moves, half a second rounds to even", 23, 64.5, true, 64},
        {"same moves, one second less", 23, 64.0, true, 64},
        {"same moves, more time", 23, 90.0, false, 65},
        {"fewer moves, more time", 22, 300.0, true, 300},
        {"more moves, less time", 24, 10.0, false, 65},
        {"two hours", 20, 7200.0, true, 5940},
    };
    for (const auto& c : cases) {
        begin();
        writeBytes(withScoreRecord("", 1, 4, {23, 65, "Old"}));
        // Starts as the opposite of what is expected, so a callback that did not run fails the
        // case too.
        bool recorded = !c.better;
        headless::call([&] {
            solved(c.moves, c.elapsed);
            recorded = checkBestResult(session().buttons, session().game.state);
        });
        // The name is queued only when it will be asked for; otherwise its letters would reach the
        // game as keys.
        if (c.better) {
            headless::type("New");
            headless::key("\r");
        }
        finish();
        EXPECT_EQ(recorded, c.better) << c.name;
        const HighScoreRecord r = scoreRecordIn(fileBytes(), 1, 4);
        EXPECT_EQ(r.moveCount, c.better ? c.moves : 23) << c.name;
        EXPECT_EQ(r.time, c.recordedTime) << c.name;
        EXPECT_EQ(r.name.substr(0, 3), c.better ? "New" : "Old") << c.name;
        // The size stays at one record past the offset: the old record is overwritten where it
        // stands, not added to.
        EXPECT_EQ(fileBytes().size(), 544u) << c.name;
    }
}

// Solutions longer than the board has tiles: a jump onto an empty cell
// need not remove one.
TEST_F(HighScore, ALongSolutionIsKeptAndOnlyABetterOneReplacesIt) {
    // The cases share one run, so their order counts: each meets the record the earlier ones left.
    // 111 moves are stored, 112 refused, 110 in 200 seconds replace the 111, and 110 in 201
    // seconds lose by the time.
    struct Case {
        const char* name;
        int moves;
        double elapsed;
        bool better;
    } cases[] = {
        {"the first, 111 moves", 111, 300, true},
        {"one move more", 112, 100, false},
        {"one move fewer", 110, 200, true},
        {"the same, one second more", 110, 201, false},
    };
    begin();
    std::vector<int> recorded;
    for (const auto& c : cases) {
        // This runs in finish(), long after the loop. `c` refers to an element of `cases`, which
        // is still alive then; a copy made for each turn of the loop would be gone.
        headless::call([&] {
            solved(c.moves, c.elapsed);
            recorded.push_back(checkBestResult(session().buttons, session().game.state));
        });
        if (c.better) {
            // The case's own label is typed as the player's name, so the dialog below shows which
            // case won.
            headless::type(c.name);
            headless::key("\r");
        }
    }
    // What the dialog then shows.
    bool looked = false;
    headless::call([] { showHighScore(session().buttons, session().game.state); });
    headless::call([&] {
        looked = true;
        EXPECT_EQ(textAt(13, 25, 14), "one move fewer");
        EXPECT_EQ(textAt(14, 25, 12), "Move  :  110");
        EXPECT_EQ(textAt(15, 25, 13), "Time  : 03:20");
    });
    headless::key("\r");
    finish();
    EXPECT_TRUE(looked);
    // The count is checked first, since the loop after it indexes `recorded` by case.
    ASSERT_EQ(recorded.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(recorded[k] != 0, cases[k].better) << cases[k].name;
    const HighScoreRecord r = scoreRecordIn(fileBytes(), 1, 4);
    EXPECT_EQ(r.moveCount, 110);
    EXPECT_EQ(r.time, 200);
}

// A count the 16-bit field cannot hold takes no part: no name is asked
// and no file made.
TEST_F(HighScore, ACountBeyondTheFieldIsNotRecorded) {
    // 32768 is one more than a signed 16-bit field holds. `returned` turns true only if the check
    // came back while the session was still going on, not because the script ran out in a dialog.
    begin();
    bool recorded = true, returned = false;
    std::string shown;
    headless::call([&] {
        solved(32768, 10);
        recorded = checkBestResult(session().buttons, session().game.state);
        returned = !sessionEnding();
    });
    headless::call([&] { shown = textAt(13, 25, 29); });
    finish();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(recorded);
    EXPECT_NE(shown, "You're the best player. Name:");
    EXPECT_FALSE(fs::exists(kScoreFile));
}

// Cancelling gives up the name, not the result: the 40 moves (0x28) and 100 seconds (0x64) are
// stored with 30 spaces. Closing the window keeps the letters typed so far, and the 31st
// character, the final "4", is dropped.
TEST_F(HighScore, TheNameAsTypedOrCancelled) {
    struct Case {
        const char* name;
        std::function<void()> input;
        std::string stored;
    } cases[] = {
        {"cancelled with Escape", [] { headless::type("Ann"); headless::key("\x1b"); },
         std::string(30, ' ')},
        {"cancelled with the button", [] { headless::click(220, 262); }, std::string(30, ' ')},
        {"the window closed keeps what was typed",
         [] { headless::type("Ann"); headless::closeWindow(); }, "Ann" + std::string(27, ' ')},
        {"the window closed before a letter", [] { headless::closeWindow(); },
         std::string(30, ' ')},
        {"31 characters keep 30",
         [] { headless::type("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"); headless::key("\r"); },
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
    };
    for (const auto& c : cases) {
        begin();
        bool recorded = false;
        headless::call([&] {
            solved(40, 100);
            recorded = checkBestResult(session().buttons, session().game.state);
        });
        // Queued after the callback, so it is the name dialog that takes this input.
        c.input();
        finish();
        EXPECT_TRUE(recorded) << c.name;
        EXPECT_EQ(fileBytes().substr(kBoardOneNormal),
                  std::string("\x28\x00\x64\x00", 4) + c.stored)
            << c.name;
    }
}

TEST_F(HighScore, ACustomBoardTakesNoPart) {
    begin();
    bool recorded = true, returned = false;
    std::vector<uint8_t> before, after;
    // No input is queued to answer a dialog, so both calls have to return by themselves. The whole
    // screen is compared, which also catches a message drawn outside the usual dialog area.
    headless::call([&] {
        setCustomBoard(session().game.state.setup);
        session().game.state.progress.moveCount = 5;
        before = frameArea(0, 0, 639, 479);
        recorded = checkBestResult(session().buttons, session().game.state);
        showHighScore(session().buttons, session().game.state);  // nothing, not even a message
        returned = !sessionEnding();
        after = frameArea(0, 0, 639, 479);
    });
    finish();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(recorded);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(kScoreFile));
}

TEST_F(HighScore, AnUnreadableFileIsReportedAndLeftAlone) {
    begin();
    // A directory under the file's name makes both the reading and the later writing fail, so one
    // run goes through both errors: first the message, then the name as if there were no record,
    // then the beep.
    fs::create_directory(kScoreFile);
    bool recorded = true, sawLoad = false;
    headless::call([&] {
        solved(23, 65);
        recorded = checkBestResult(session().buttons, session().game.state);
    });
    headless::call([&] {
        sawLoad = true;
        EXPECT_EQ(textAt(14, 26, 28), "   Can't load high score.   ");
    });
    headless::key(" ");  // dismisses the message; then the name is asked
    headless::type("Ann");
    headless::key("\r");
    finish();
    EXPECT_TRUE(sawLoad);
    EXPECT_FALSE(recorded);
    EXPECT_EQ(headless::beepCount(), 1);  // the write fails with a beep
    EXPECT_TRUE(fs::is_directory(kScoreFile));
}

TEST_F(HighScore, AReadOnlyFileIsNotReplaced) {
    begin();
    const std::string old = withScoreRecord("", 1, 4, {30, 100, "Bo"});
    writeBytes(old);
    // This replaces all the permission bits, so nobody may write. Renaming a temporary file onto
    // the old one can depend on the directory's permissions alone, so the test also checks that
    // the old bytes stay and that no ".tmp" is left.
    fs::permissions(kScoreFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    bool recorded = true, asked = false;
    headless::call([&] {
        solved(23, 65);
        recorded = checkBestResult(session().buttons, session().game.state);
    });
    headless::call([&] {
        asked = true;
        EXPECT_EQ(textAt(13, 25, 29), "You're the best player. Name:");
    });
    headless::type("Ann");
    headless::key("\r");
    finish();
    EXPECT_TRUE(asked) << "the better result is asked for";
    EXPECT_FALSE(recorded);
    EXPECT_EQ(headless::beepCount(), 1);  // the write fails with a beep
    EXPECT_EQ(fileBytes(), old);
    EXPECT_FALSE(fs::exists(std::string(kScoreFile) + ".tmp"));
}

TEST_F(HighScore, TheDialogShowsTheRecordOfTheGamesCategory) {
    struct Case {
        HighScoreRecord record;
        const char* move;
        const char* time;
    } cases[] = {
        {{23, 65, "Ann"}, "Move  :  23", "Time  : 01:05"},
        {{104, 600, "Bo"}, "Move  :  104", "Time  : 10:00"},
        {{7, 5940, "Cy"}, "Move  :  7", "Time  : 99:00"},
        {{111, 75, "Di"}, "Move  :  111", "Time  : 01:15"},
        {{32767, 0, "Ed"}, "Move  :  32767", "Time  : 00:00"},
    };
    for (const auto& c : cases) {
        begin();
        // Category 5 gets a record of its own, so a dialog that read the wrong category would show
        // "Someone else".
        const std::string file = withScoreRecord(withScoreRecord("", 1, 4, c.record), 1, 5,
                                                 {1, 1, "Someone else"});
        writeBytes(file);
        bool looked = false;
        std::vector<uint8_t> before, after;
        headless::call([&] {
            before = dialogArea();
            showHighScore(session().buttons, session().game.state);
            after = dialogArea();
        });
        headless::call([&] {
            looked = true;
            EXPECT_EQ(textAt(13, 25, 30), c.record.name + std::string(30 - c.record.name.size(), ' '));
            // The text is filled up to 15 columns, 25 to 39, just short of "Level" in column 40.
            // Even the longest count, 32767, leaves one space between them.
            EXPECT_EQ(textAt(14, 25, 15), std::string(c.move) + std::string(15 - strlen(c.move), ' '));
            EXPECT_EQ(textAt(15, 25, 13), c.time);
            EXPECT_EQ(textAt(14, 40, 14), "Level : Normal");
            EXPECT_EQ(textAt(15, 40, 15), "Tile  : Rainbow");
            EXPECT_EQ(textAt(17, 49, 7), "  OK   ");
            EXPECT_EQ(textAt(17, 25, 7), " Erase ");
        });
        headless::key("\r");
        finish();
        EXPECT_TRUE(looked);
        EXPECT_EQ(after, before);
        // Looking at a record leaves the file as it was, byte for byte.
        EXPECT_EQ(fileBytes(), file);
    }
}

TEST_F(HighScore, TheDialogClosesWithItsKeysAndOk) {
    const std::vector<std::function<void()>> closers = {
        [] { headless::key("\x1b"); },
        [] { headless::key("\r"); },
        [] { headless::key("\x03"); },
        [] { headless::click(400, 262); },
    };
    for (const auto& close : closers) {
        begin();
        const std::string file = withScoreRecord("", 1, 4, {23, 65, "Ann"});
        writeBytes(file);
        bool returned = false;
        // `returned` needs the session still running when showHighScore comes back, so the dialog
        // must have been closed by the closer itself and not by the end of the script.
        headless::call([&] {
            showHighScore(session().buttons, session().game.state);
            returned = !sessionEnding();
        });
        headless::type("q");  // other keys do nothing
        headless::click(320, 262);  // nor a click between the buttons
        close();
        finish();
        EXPECT_TRUE(returned);
        EXPECT_EQ(fileBytes(), file);
    }
}

TEST_F(HighScore, EraseEmptiesTheShownCategoryAlone) {
    begin();
    std::string file;
    // The neighbours are filled on both sides: the other categories of board 1, and category 4 of
    // board 2. An erase that hit the wrong offset would change one of them.
    for (int cat = 0; cat < 12; ++cat) file = withScoreRecord(file, 1, cat, {10 + cat, 100, "P"});
    file = withScoreRecord(file, 2, 4, {50, 50, "Q"});
    writeBytes(file);
    headless::call([] { showHighScore(session().buttons, session().game.state); });
    headless::click(220, 262);  // " Erase "
    finish();
    EXPECT_EQ(fileBytes(), withScoreRecord(file, 1, 4, {}));
    // An erased record has zero moves and time but a name of 30 spaces, unlike a record that was
    // only skipped over when the file was made, which is all zero bytes.
    EXPECT_EQ(fileBytes().substr(kBoardOneNormal, 34), std::string(4, '\0') + std::string(30, ' '));
}

// "K" names the button the frame stands on, "J" goes back to Erase and "L" on to OK. With `erase`
// the frame goes OK, Erase, OK, Erase before the space; without it "L" finds no further button and
// stays on OK, so the same space just closes the dialog.
TEST_F(HighScore, TheKeysFrameStandsOnOkFirstAndSpaceErases) {
    for (const bool erase : {false, true}) {
        begin();
        std::string file;
        for (int cat = 0; cat < 12; ++cat) file = withScoreRecord(file, 1, cat, {10 + cat, 100, "P"});
        writeBytes(file);
        headless::call([] { showHighScore(session().buttons, session().game.state); });
        testing::expectSays("K", "OK button");
        headless::call([] { EXPECT_EQ(testing::pixel(370, 262), 15) << "the frame left of OK (374..448)"; });
        if (erase) testing::expectSays("J", "Erase button");
        testing::expectSays("L", "OK button");  // back, or the edge
        if (erase) testing::expectSays("J", "Erase button");
        headless::key(" ");
        // If the dialog were still open, this callback would run inside it and find "Move  " on
        // the screen.
        headless::call([] { EXPECT_NE(textAt(14, 25, 6), "Move  ") << "closed"; });
        finish();
        EXPECT_EQ(fileBytes(), erase ? withScoreRecord(file, 1, 4, {}) : file) << erase;
    }
}

// The table of buttons the dialogs share holds only the open dialog's:
// the high-score dialog opens with its two alone.
bool onlyTwoButtons() {
    // Slots 1 and 2 are the dialog's own, so the look starts at 3. It has to be called while the
    // dialog is open, and a slot counts as empty only when its state and all four edges are zero.
    for (int id = 3; id < kButtonSlots; ++id) {
        const ButtonSlot& b = session().buttons.slots[id];
        if (b.state != 0 || b.left != 0 || b.top != 0 || b.right != 0 || b.bottom != 0) return false;
    }
    return true;
}

TEST_F(HighScore, AnEarlierQuestionsThirdButtonErasesNothing) {
    begin();
    std::string file;
    for (int cat = 0; cat < 12; ++cat) file = withScoreRecord(file, 1, cat, {10 + cat, 100, "P"});
    writeBytes(file);
    bool returned = false, stillOpen = false, left = false, cleared = false;
    // Both dialogs open inside this one callback. Escape answers the question, and only then does
    // showHighScore take the click at 300,262. That point lies within the old button's 278..360 by
    // 250..275, so a slot left over from the question would answer it.
    headless::call([&] {
        // Slot 3 as the save question leaves it: "   No   " between the
        // two buttons of the high-score dialog.
        EXPECT_EQ(askSaveFirstOverScreen(session().buttons), kAnswerCancel);
        const ButtonSlot& no = session().buttons.slots[3];
        left = no.left == 278 && no.top == 250 && no.right == 360 && no.bottom == 275;
        showHighScore(session().buttons, session().game.state);
        returned = !sessionEnding();
    });
    headless::key("\x1b");      // " Cancel " to the question
    headless::click(300, 262);  // where the question's "   No   " was
    headless::call([&] {
        // Read after the click: the dialog must still stand there, with the old slot cleared.
        stillOpen = textAt(17, 25, 7) == " Erase ";
        cleared = onlyTwoButtons();
    });
    headless::key("\x1b");
    finish();
    EXPECT_TRUE(left) << "the question's third button was in the table";
    EXPECT_TRUE(cleared) << "the dialog holds its own buttons only";
    EXPECT_TRUE(returned);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(fileBytes(), file);

    // The same in a game: "New" of a changed game asks first, " Cancel ",
    // then "High Score".
    begin();
    // Written before finish() starts the program, so that the preferences are there for it to
    // load. The score file is written again because begin() has removed it.
    std::ofstream("VORENDAL.PRF", std::ios::binary) << testing::kAskingPreferences;
    writeBytes(file);
    bool asked = false;
    // Both are still true from the first half and would hide a failure in this one.
    stillOpen = cleared = false;
    // With the game marked as changed, "n" brings up the save question. " Cancel " leaves the mark
    // set, so "x" at the end asks again and needs its own answer.
    headless::call([] { session().game.state.file.gameChanged = true; });
    headless::key("n");
    headless::call([&] { asked = textAt(14, 24, 35) == "Do you want to save before procede?"; });
    headless::key("\x1b");
    headless::key("h");
    headless::click(300, 262);
    headless::call([&] {
        stillOpen = textAt(17, 25, 7) == " Erase ";
        cleared = onlyTwoButtons();
    });
    headless::key("\x1b");
    headless::key("x");
    headless::click(300, 262);  // "   No   ": the program ends
    finish();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(cleared) << "the dialog holds its own buttons only";
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(fileBytes(), file);
}

// A record counts only with real values: a negative count or time is taken as none. With only
// category 5 written, category 4 lies inside the file but holds no result.
TEST_F(HighScore, NoRecordSaysSo) {
    struct Case {
        const char* name;
        std::string file;  // "-" for none
    } cases[] = {
        {"no file", "-"},
        {"another category only", withScoreRecord("", 1, 5, {9, 9, "x"})},
        {"negative moves", withScoreRecord("", 1, 4, {-105, 9, "x"})},
        {"a negative time", withScoreRecord("", 1, 4, {20, -5, "x"})},
    };
    for (const auto& c : cases) {
        begin();
        if (c.file != "-") writeBytes(c.file);
        bool said = false;
        headless::call([] { showHighScore(session().buttons, session().game.state); });
        headless::call([&] { said = textAt(14, 26, 28) == "   No score was recorded.   "; });
        headless::key(" ");
        finish();
        EXPECT_TRUE(said) << c.name;
        // The look must not create a file where there was none, nor tidy up the negative values it
        // refused.
        if (c.file == "-") EXPECT_FALSE(fs::exists(kScoreFile)) << c.name;
        else EXPECT_EQ(fileBytes(), c.file) << c.name;
    }
}

}  // namespace
}  // namespace vorendal
