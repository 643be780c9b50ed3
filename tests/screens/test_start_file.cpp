// The program started with a saved game or a board to open: the title as
// always, then that game in place of the main menu; a refused file gets
// its message and the main menu; "Save" writes the game back to its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/session.h"
#include "files/game_file.h"
#include "files/start_file.h"
#include "platform/headless.h"
#include "tests/screens/files_as_played.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;
using testing::filesHere;
using testing::messageShown;
using testing::moveNow;
using testing::movesShown;
using testing::screen;
using testing::textAt;
using testing::writeBytes;

// Row, column and length: the menu counts as shown only when these nine characters stand at row 28
// from column 67.
bool onMainMenu() { return textAt(28, 67, 9) == "Open Game"; }
bool onTitle() { return textAt(30, 33, 18) == "Click to continue."; }
// The length must be that of the text compared with it, 13 for "Save game as:".
std::string prompt(size_t length) { return textAt(13, 25, static_cast<int>(length)); }

// The headless calls queue keys, clicks and checks, which play in order once runScript is called.
// Values passed from one step to a later one therefore live in locals outside the lambdas,
// captured by reference.
class StartFile : public testing::FilesAsPlayed {
protected:
    // A game of board 1 with three moves, saved in another folder.
    Game savedElsewhere(const std::string& path) {
        Game saved;
        testing::continuePastTitle();
        headless::settle();
        headless::call([&] {
            moveNow(3);
            // Copied before the file's text is made from it, so the returned game and the file
            // agree.
            saved = session().game;
            writeBytes(path, savedGameText(saved));
        });
        // Only here do the queued steps run and fill saved. again() follows, before the caller
        // names a start file and queues its own steps.
        testing::runScript();
        again();
        return saved;
    }
};

TEST_F(StartFile, AGameFromAnotherFolderOpensAfterTheTitleAndSavesBack) {
    fs::create_directory("elsewhere");
    const Game saved = savedElsewhere("elsewhere/Game One.tgm");
    const std::string file = "elsewhere/Game One.tgm";
    const std::string first = bytesOf(file);
    // The capitals differ from the name on disk on purpose: the file must still be found, and the
    // game must take the disk's spelling, "Game One.tgm".
    session().startFile = startFileAt("elsewhere/GAME ONE.TGM");
    headless::call([] { EXPECT_TRUE(onTitle()); });
    headless::key(" ");
    headless::settle();
    headless::call([&] {
        EXPECT_FALSE(onMainMenu());
        testing::expectSameGame(session().game, saved, "opened");
        EXPECT_EQ(session().game.state.file.currentFileName, "Game One.tgm");
        EXPECT_EQ(movesShown(), "   3 ");
        // A fourth move makes the game differ from the bytes kept in first. The flag is set by
        // hand, so finding it false later shows that the save cleared it.
        moveNow();
        session().game.state.file.gameChanged = true;
    });
    // "Save" asks nothing and writes the file it came from.
    headless::type("s");
    headless::call([&] {
        EXPECT_NE(prompt(13), "Save game as:");
        EXPECT_FALSE(session().game.state.file.gameChanged);
        EXPECT_NE(bytesOf(file), first);
        EXPECT_EQ(bytesOf(file), savedGameText(session().game));
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "elsewhere"}));
        // filesHere lists the current folder, so the step moves there to look. It must move back,
        // because file is a relative path that later steps still use.
        fs::current_path("elsewhere");
        EXPECT_EQ(filesHere(), (std::set<std::string>{"Game One.tgm"}));
        fs::current_path("..");
        // Never over a read-only file.
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // With one more move the game no longer matches the file, so a write that got through
        // would show in its bytes.
        moveNow();
    });
    const std::string kept = savedGameText(saved);
    std::string before;
    headless::call([&] { before = bytesOf(file); });
    headless::type("s");
    headless::call([&] {
        EXPECT_TRUE(messageShown("Can't save."));
        EXPECT_EQ(bytesOf(file), before);
    });
    headless::key(" ");
    // "Save As" asks, and saves in the game's folder as always.
    headless::type("v");
    headless::call([] { EXPECT_EQ(prompt(13), "Save game as:"); });
    answerName("here");
    headless::call([&] {
        // The typed "here" gains its extension, and the file lands in the current folder, not in
        // "elsewhere".
        EXPECT_EQ(session().game.state.file.currentFileName, "here.TGM");
        EXPECT_EQ(bytesOf("here.TGM"), savedGameText(session().game));
        EXPECT_EQ(bytesOf(file), before);
        // Leaves here.TGM one move behind until the next "Save" brings it up to date.
        moveNow();
    });
    // From then on "Save" follows the new name.
    headless::type("s");
    headless::call([&] {
        EXPECT_EQ(bytesOf("here.TGM"), savedGameText(session().game));
        EXPECT_EQ(bytesOf(file), before);
    });
    testing::runScript();
}

TEST_F(StartFile, ABoardStartsANewGameAsOpenBoardDoes) {
    fs::create_directory("elsewhere");
    // The same board twice: the start file comes from "elsewhere", the second run opens the copy
    // in the current folder by name.
    writeBytes("elsewhere/mine.BRD", testing::boardFileText(17));
    writeBytes("mine.BRD", testing::boardFileText(17));
    // Filled in the first run and compared with in the second.
    std::vector<uint8_t> started;
    Game fromStart;
    session().startFile = startFileAt(fs::absolute("elsewhere/MINE.brd").string());
    headless::key(" ");
    headless::settle();
    headless::call([&] {
        EXPECT_FALSE(onMainMenu());
        started = screen();
        fromStart = session().game;
        EXPECT_EQ(fromStart.state.setup.boardKind, BoardKind::custom);
        EXPECT_EQ(fromStart.state.file.customBoardName, "mine.BRD");
        // No file name yet, which is why "Save" has to ask below.
        EXPECT_EQ(fromStart.state.file.currentFileName, "");
        EXPECT_EQ(fromStart.state.progress.moveCount, 0);
    });
    // "Save" of a game on a board asks for its name.
    headless::type("s");
    headless::call([] { EXPECT_EQ(prompt(13), "Save game as:"); });
    headless::key("\x1b");
    testing::runScript();

    // The second run names no start file, so the key leads from the title to the main menu.
    again();
    headless::key(" ");
    headless::type("d");
    answerName("mine");
    headless::settle();
    headless::call([&] {
        testing::expectSameGame(session().game, fromStart, "opened from the main menu");
        EXPECT_EQ(session().game.state.file.customBoardName, "mine.BRD");
        // Compared inside EXPECT_TRUE so that a failure doesn't print both screens byte by byte.
        EXPECT_TRUE(screen() == started) << "the screen differs from the start's";
    });
    testing::runScript();
}

TEST_F(StartFile, ARefusedFileGetsItsMessageThenTheMainMenu) {
    // Whole, valid game text: under the name notes.txt only the kind of file can be the reason for
    // refusal, while its first half serves as the damaged game.
    const std::string game = savedGameText(savedElsewhere("good.TGM"));
    fs::remove("good.TGM");
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;  // "" makes no file
    } cases[] = {
        {"a damaged game", "bad.TGM", game.substr(0, game.size() / 2)},
        {"a damaged board", "bad.brd", testing::boardFileText(3).substr(0, 300)},
        {"a game file that holds no game", "board.tgm", "x" + testing::boardFileText(3)},
        {"no such file", "none.TGM", ""},
        {"another kind of file", "notes.txt", game},
        {"a folder", "folder.TGM", ""},
    };
    for (const Case& c : cases) {
        again();
        fs::create_directory("other");
        // Two cases have no bytes: none.TGM stays missing, and folder.TGM is made as a directory
        // on the next line.
        if (!c.bytes.empty()) writeBytes(std::string("other/") + c.file, c.bytes);
        if (std::string(c.file) == "folder.TGM") fs::create_directory("other/folder.TGM");
        session().startFile = startFileAt(std::string("other/") + c.file);
        headless::key(" ");
        headless::call([&] {
            EXPECT_TRUE(messageShown("Can't load file.")) << c.name;
            // The menu must wait until a second key has dismissed the message.
            EXPECT_FALSE(onMainMenu()) << c.name;
        });
        headless::key(" ");
        headless::settle();
        headless::call([&] {
            EXPECT_TRUE(onMainMenu()) << c.name;
            // A refused file leaves nothing of itself in the session.
            EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::none) << c.name;
        });
        headless::click(50, 30);  // the main menu answers
        headless::settle();
        // The click started board 1, so the menu works and isn't merely drawn.
        headless::call([&] { EXPECT_EQ(session().game.state.setup.boardNumber, 1) << c.name; });
        testing::runScript();
        // Done once the script has played, so the next case finds only its own file.
        fs::remove_all("other");
    }
}

}  // namespace
}  // namespace vorendal
