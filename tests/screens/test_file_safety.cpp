// Files a player's saves and opens must leave alone, played through the
// game: a read-only game is not saved over, a pipe, a device or a file
// too large is refused without the game ever waiting, and a name typed
// outside ASCII lands on disk in UTF-8 and is found again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/board_moves.h"
#include "app/session.h"
#include "display/board_view.h"
#include "files/game_file.h"
#include "platform/headless.h"
#include "tests/model/model_fixtures.h"
#include "tests/screens/files_as_played.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::boardFileText;
using testing::bytesOf;
using testing::filesHere;
using testing::messageShown;
using testing::moveNow;
using testing::modeOf;
using testing::movesShown;
using testing::screen;
using testing::writeBytes;

// Watches over a run that may open the pipe at `pipe`: should the game
// wait on it, a writer comes and goes so that the game goes on, and the
// wait is noted.
class PipeWatch {
public:
    explicit PipeWatch(std::string pipe) : pipe_(std::move(pipe)), thread_([this] { watch(); }) {}
    ~PipeWatch() {
        done_ = true;
        thread_.join();
    }
    bool waited() const { return waited_; }

private:
    void watch() {
        // The game takes a few milliseconds for a script like these; a
        // game still in the script after 5 s is waiting.
        for (int i = 0; i < 500 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done_) {
            waited_ = true;
            const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    std::string pipe_;
    std::atomic<bool> done_{false}, waited_{false};
    std::thread thread_;
};

using PlayersFiles = testing::FilesAsPlayed;

TEST_F(PlayersFiles, AReadOnlyGameIsNotSavedOver) {
    const std::string old = savedGameText(testing::gameWithHistory(3, 0));
    writeBytes("keep.TGM", old);
    ASSERT_EQ(::chmod("keep.TGM", 0444), 0);
    headless::key(" ");
    headless::type("o");
    answerName("keep");
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.file.currentFileName, "keep.TGM");
        EXPECT_EQ(movesShown(), "   3 ");
        moveNow();
    });
    // "Save" under the name it was opened by, then "Save As..." to it.
    for (const char* key : {"s", "v"}) {
        headless::type(key);
        if (std::string(key) == "v") answerName("KEEP");
        headless::call([key] { EXPECT_TRUE(messageShown("Can't save.")) << key; });
        headless::key(" ");
        headless::call([&, key] {
            EXPECT_EQ(bytesOf("keep.TGM"), old) << key;
            EXPECT_EQ(modeOf("keep.TGM"), 0444u) << key;
            EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "keep.TGM"})) << key;
            EXPECT_TRUE(session().game.state.file.gameChanged) << key << ": still unsaved";
            EXPECT_EQ(session().game.state.file.currentFileName, "keep.TGM") << key;
            EXPECT_EQ(movesShown(), "   4 ") << key << ": the game goes on";
        });
    }
    // Once it may be written, the same save goes through.
    headless::call([] { ASSERT_EQ(::chmod("keep.TGM", 0644), 0); });
    headless::type("s");
    headless::call([] {
        EXPECT_EQ(bytesOf("keep.TGM"), savedGameText(session().game));
        EXPECT_FALSE(session().game.state.file.gameChanged);
    });
    testing::runScript();
}

TEST_F(PlayersFiles, AReadOnlyBoardIsNotSavedOverFromTheEditor) {
    const std::string old = boardFileText(20);
    writeBytes("ring.BRD", old);
    ASSERT_EQ(::chmod("ring.BRD", 0444), 0);
    headless::key(" ");
    headless::click(340, 440);  // "Edit Board"
    headless::settle();
    for (int c : {2, 3, 4}) {
        const auto p = testing::cellCentre(0, {c, 1});
        headless::click(p.x, p.y);
    }
    Board drawn;
    headless::call([&] { drawn = session().game.board; });
    headless::type("v");
    answerName("RING");
    headless::call([] { EXPECT_TRUE(messageShown("Can't save.")); });
    headless::key(" ");
    headless::call([&] {
        EXPECT_EQ(bytesOf("ring.BRD"), old);
        EXPECT_EQ(modeOf("ring.BRD"), 0444u);
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "ring.BRD"}));
        EXPECT_TRUE(session().game.state.file.gameChanged) << "still unsaved";
        EXPECT_EQ(session().game.state.file.currentFileName, "ring.BRD");
        EXPECT_TRUE(std::equal(&session().game.board.cells[0][0], &session().game.board.cells[0][0] + kBoardRows * kBoardCols,
                               &drawn.cells[0][0]))
            << "the board in its editing form, as drawn";
    });
    testing::runScript();
}

TEST_F(PlayersFiles, SpecialFilesAreRefusedWithoutWaiting) {
    const std::string good = savedGameText(testing::gameWithHistory(3, 0));
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a pipe", [] { ASSERT_EQ(::mkfifo("odd.TGM", 0644), 0); }},
        {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "odd.TGM"); }},
        {"a directory", [] { fs::create_directory("odd.TGM"); }},
        {"larger than a game can be",
         [&] { writeBytes("odd.TGM", good + std::string(kLargestGameFile + 1 - good.size(), ' ')); }},
    };
    // The same bytes but a byte shorter are a game.
    writeBytes("large.TGM", good + std::string(kLargestGameFile - good.size(), ' '));
    ASSERT_TRUE(readGameFile("large.TGM", 6, 3).ok());
    fs::remove("large.TGM");
    for (const auto& c : cases) {
        again();
        c.make();
        const PipeWatch watch("odd.TGM");
        Game before;
        std::vector<uint8_t> shown;
        testing::continuePastTitle();
        headless::settle();
        headless::call([&] {
            moveNow();
            before = session().game;
            shown = screen();
        });
        headless::type("o");
        answerName("ODD");
        headless::call([&] { EXPECT_TRUE(messageShown("Can't load file.")) << c.name; });
        headless::key(" ");
        headless::call([&] {
            testing::expectSameGame(session().game, before, c.name);
            EXPECT_TRUE(screen() == shown) << c.name << ": the screen differs";
        });
        testing::runScript();
        EXPECT_FALSE(watch.waited()) << c.name << ": the game waited on it";
        fs::remove("odd.TGM");
    }
}

TEST_F(PlayersFiles, ANameTypedOutsideAsciiIsUtf8OnDisk) {
    // "Café" as the keyboard gives it: é is 0x82 in the game's code page.
    std::string saved;
    testing::continuePastTitle();
    headless::settle();
    headless::call([] { moveNow(2); });
    headless::type("v");
    answerName("Caf\x82");
    headless::call([&] {
        saved = savedGameText(session().game);
        EXPECT_EQ(session().game.state.file.currentFileName, "Caf\x82.TGM");
        EXPECT_EQ(filesHere(), (std::set<std::string>{"VORENDAL.PIC", "Caf\xC3\xA9.TGM"}));
        EXPECT_EQ(bytesOf("Caf\xC3\xA9.TGM"), saved);
    });
    testing::runScript();

    // Opened again in capitals, É being 0x90.
    again();
    headless::key(" ");
    headless::type("o");
    answerName("CAF\x90");
    headless::settle();
    headless::call([&] {
        EXPECT_EQ(session().game.state.file.currentFileName, "Caf\x82.TGM");
        EXPECT_EQ(movesShown(), "   2 ");
        EXPECT_EQ(savedGameText(session().game), saved);
    });
    testing::runScript();

    // A board of such a name: the game on it keeps the name in the code
    // page, and so does the name line of its saved game.
    again();
    writeBytes("Rund\xC3\xA9.BRD", boardFileText(20));
    headless::key(" ");
    headless::type("d");
    answerName("RUND\x90");
    headless::settle();
    headless::call([] {
        EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::custom);
        EXPECT_EQ(session().game.state.file.customBoardName, "Rund\x82.BRD");
        moveNow();
    });
    headless::type("v");
    answerName("ring");
    headless::call([] {
        const std::string text = bytesOf("ring.TGM");
        EXPECT_EQ(text, savedGameText(session().game));
        EXPECT_EQ(text.substr(text.size() - 11), "Rund\x82.BRD\r\n");
    });
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
