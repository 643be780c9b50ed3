// Where the game plays, and where its pictures and help text come from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "display/board_view.h"
#include "files/file_system.h"
#include "files/game_dirs.h"
#include "files/help_file.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;

TEST(GameDirs, Choice) {
    struct Case {
        const char* name;
        StartPlace place;
        const char* playDir;   // "" stays in the current directory
        const char* dataDir;   // nullptr: no search path
    } cases[] = {
        {"pictures here: plays here", {true, "/x/data", "/home/u", "/usr/bin/vorendal"}, "",
         "/usr/share/vorendal"},
        {"XDG_DATA_HOME", {false, "/x/data", "/home/u", "/usr/bin/vorendal"}, "/x/data/vorendal",
         "/usr/share/vorendal"},
        {"XDG_DATA_HOME with a slash", {false, "/x/data/", "/home/u", "/usr/bin/vorendal"},
         "/x/data/vorendal", "/usr/share/vorendal"},
        {"HOME when XDG_DATA_HOME unset", {false, "", "/home/u", "/usr/bin/vorendal"},
         "/home/u/.local/share/vorendal", "/usr/share/vorendal"},
        {"relative XDG_DATA_HOME ignored", {false, "data", "/home/u", "/usr/bin/vorendal"},
         "/home/u/.local/share/vorendal", "/usr/share/vorendal"},
        {"no HOME, no XDG_DATA_HOME: stays", {false, "", "", "/usr/bin/vorendal"}, "",
         "/usr/share/vorendal"},
        {"relative HOME: stays", {false, "", "home/u", "/usr/bin/vorendal"}, "",
         "/usr/share/vorendal"},
        {"installed under a prefix", {false, "", "/home/u", "/tmp/p q/bin/vorendal"},
         "/home/u/.local/share/vorendal", "/tmp/p q/share/vorendal"},
        {"Debian's games folder", {false, "", "/home/u", "/usr/games/vorendal"},
         "/home/u/.local/share/vorendal", "/usr/share/vorendal"},
        {"program path unknown", {false, "", "/home/u", ""}, "/home/u/.local/share/vorendal",
         nullptr},
        {"relative program path", {true, "", "/home/u", "bin/vorendal"}, "", nullptr},
        // Windows: the program's own folder when it holds the pictures,
        // else %APPDATA%, before anything the desktop's variables say.
        {"pictures beside the program", {false, "/x/data", "", "C:/Games/Vorendal/vorendal.exe",
                                         "C:/Users/u/AppData/Roaming", true},
         "C:/Games/Vorendal", "C:/Games/share/vorendal"},
        {"pictures here and beside the program: plays here",
         {true, "", "", "C:/Games/Vorendal/vorendal.exe", "C:/Users/u/AppData/Roaming", true}, "",
         "C:/Games/share/vorendal"},
        {"APPDATA", {false, "/x/data", "/home/u", "C:/Games/Vorendal/vorendal.exe",
                     "C:/Users/u/AppData/Roaming", false},
         "C:/Users/u/AppData/Roaming/Vorendal", "C:/Games/share/vorendal"},
        {"APPDATA outside ASCII", {false, "", "", "D:/Vorendal/v.exe", "D:/Users/Jos\xC3\xA9/AppData", false},
         "D:/Users/Jos\xC3\xA9/AppData/Vorendal", "D:/share/vorendal"},
        {"relative APPDATA ignored", {false, "", "/home/u", "/usr/bin/vorendal", "Roaming", false},
         "/home/u/.local/share/vorendal", "/usr/share/vorendal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameDirChoice got = chooseGameDir(c.place);
        // As paths: Windows spells them with either slash.
        EXPECT_EQ(diskPath(got.playDir), diskPath(c.playDir));
        if (c.dataDir) {
            ASSERT_EQ(got.dataPath.size(), 1u);
            EXPECT_EQ(diskPath(got.dataPath[0]), diskPath(c.dataDir));
        } else {
            EXPECT_TRUE(got.dataPath.empty());
        }
    }
}

class GameDirsOnDisk : public testing::GameTest {
protected:
    void TearDown() override {
        setDataPath({});
        GameTest::TearDown();
    }
    static void writeFile(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};

TEST_F(GameDirsOnDisk, EnterCreatesTheDirectoryAndPlaysThere) {
    const fs::path play = dir / "home" / ".local" / "share" / "vorendal";
    writeFile(dir / "share" / "VORENDAL.PIC", "x");
    std::string error;
    ASSERT_TRUE(enterGameDir({play.string(), {(dir / "share").string()}}, error)) << error;
    EXPECT_TRUE(fs::is_directory(play));
    EXPECT_EQ(fs::current_path(), play);
    // A second start finds it there.
    fs::current_path(dir);
    ASSERT_TRUE(enterGameDir({play.string(), {}}, error)) << error;
    EXPECT_EQ(fs::current_path(), play);
}

TEST_F(GameDirsOnDisk, EnterFailsWhereAFileStandsInTheWay) {
    writeFile(dir / "data", "not a directory");
    writeFile(dir / "share" / "VORENDAL.PIC", "x");
    std::string error;
    EXPECT_FALSE(enterGameDir({(dir / "data" / "vorendal").string(), {(dir / "share").string()}}, error));
    EXPECT_NE(error.find((dir / "data" / "vorendal").string()), std::string::npos) << error;
    EXPECT_EQ(fs::current_path(), dir);
}

// The play directory is made only once the tile pictures are found:
// without them the game stops with its message, having made nothing.
TEST_F(GameDirsOnDisk, NothingIsMadeBeforeThePicturesAreFound) {
    const fs::path home = dir / "home", data = dir / "data", start = dir / "start";
    // Everything under HOME and the data directory, relative to the test's directory.
    auto madeThere = [&] {
        std::string out;
        for (const fs::path& top : {home, data}) {
            if (!fs::exists(top)) continue;
            for (const auto& e : fs::recursive_directory_iterator(top))
                out += " " + fs::relative(e.path(), dir).generic_string();
        }
        return out;
    };
    struct Case {
        const char* name;
        bool xdgDataHome;        // XDG_DATA_HOME set to the data directory
        bool picturesInstalled;  // VORENDAL.PIC in the prefix's share/vorendal
        bool earlierStart;       // the play directory is already there
        const char* entered;     // where the game plays ("" where it was started)
        const char* made;        // what is under HOME and the data directory then
    } cases[] = {
        {"no pictures, XDG_DATA_HOME", true, false, false, "", ""},
        {"no pictures, HOME", false, false, false, "", ""},
        {"pictures, XDG_DATA_HOME", true, true, false, "data/vorendal", " data/vorendal"},
        {"pictures, HOME", false, true, false, "home/.local/share/vorendal",
         " home/.local home/.local/share home/.local/share/vorendal"},
        {"no pictures, an earlier start's directory", true, false, true, "data/vorendal",
         " data/vorendal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::current_path(dir);  // Windows removes no directory in use
        for (const fs::path& p : {home, data, dir / "prefix"}) fs::remove_all(p);
        fs::create_directories(home);
        fs::create_directories(start);
        if (c.picturesInstalled) writeFile(dir / "prefix" / "share" / "vorendal" / "VORENDAL.PIC", "x");
        if (c.earlierStart) fs::create_directories(data / "vorendal");
        fs::current_path(start);
        StartPlace place = currentStartPlace();
        place.appData.clear();
        place.picturesBesideProgram = false;
        place.xdgDataHome = c.xdgDataHome ? data.string() : "";
        place.home = home.string();
        place.executable = (dir / "prefix" / "bin" / "vorendal").string();
        std::string error;
        EXPECT_TRUE(enterGameDir(chooseGameDir(place), error)) << error;
        EXPECT_EQ(fs::current_path(), *c.entered ? dir / c.entered : start);
        EXPECT_EQ(madeThere(), c.made);
        EXPECT_TRUE(fs::is_empty(start));
    }
}

TEST_F(GameDirsOnDisk, EnterWithoutPlayDirStaysHere) {
    std::string error;
    ASSERT_TRUE(enterGameDir({"", {(dir / "share").string()}}, error));
    EXPECT_EQ(fs::current_path(), dir);
    writeFile(dir / "share" / "VORENDAL.HLP", "x");
    EXPECT_EQ(resolveDataFile("VORENDAL.HLP"), (dir / "share" / "VORENDAL.HLP").string());
}

TEST_F(GameDirsOnDisk, DataFilesFromTheSearchPath) {
    const fs::path a = dir / "a", b = dir / "b";
    writeFile(a / "vorendal.pic", "a");
    writeFile(b / "VORENDAL.PIC", "b");
    writeFile(b / "VORENDAL.HLP", "b");
    fs::create_directories(dir / "play");
    fs::current_path(dir / "play");
    setDataPath({(dir / "missing").string(), a.string(), b.string()});
    // The first directory that has it, its name matched without regard to case.
    EXPECT_EQ(resolveDataFile("VORENDAL.PIC"), (a / "vorendal.pic").string());
    EXPECT_EQ(resolveDataFile("VORENDAL.HLP"), (b / "VORENDAL.HLP").string());
    // Nowhere: the name as it was.
    EXPECT_EQ(resolveDataFile("NOTHING.TXT"), "NOTHING.TXT");
    // A path is not looked for elsewhere.
    EXPECT_EQ(resolveDataFile("sub/VORENDAL.PIC"), "sub/VORENDAL.PIC");
    // The current directory's own file wins.
    writeFile(dir / "play" / "Vorendal.Hlp", "own");
    EXPECT_EQ(resolveDataFile("VORENDAL.HLP"), "Vorendal.Hlp");
    // A directory of that name in the search path is no file.
    fs::remove(a / "vorendal.pic");
    fs::create_directories(a / "VORENDAL.PIC");
    EXPECT_EQ(resolveDataFile("VORENDAL.PIC"), (b / "VORENDAL.PIC").string());
}

TEST_F(GameDirsOnDisk, PicturesAndHelpLoadFromTheSearchPath) {
    const fs::path share = dir / "share";
    fs::create_directories(share);
    fs::copy_file(VORENDAL_PIC_FILE, share / "VORENDAL.PIC");
    fs::create_directories(dir / "play");
    fs::current_path(dir / "play");
    EXPECT_FALSE(loadTilePictures());
    setDataPath({share.string()});
    EXPECT_TRUE(loadTilePictures());
    HelpFile help;
    EXPECT_FALSE(openHelpFile(help));
    writeFile(share / "VORENDAL.HLP", "help");
    EXPECT_TRUE(openHelpFile(help));
    closeHelpFile(help);
    // A broken file of the play directory's own is not passed over.
    writeFile(dir / "play" / "VORENDAL.PIC", "1 2 3");
    EXPECT_FALSE(loadTilePictures());
}

TEST_F(GameDirsOnDisk, StartPlaceOfThisProcess) {
    EXPECT_FALSE(currentStartPlace().picturesHere);
    writeFile(dir / "vorendal.pic", "x");
    const StartPlace p = currentStartPlace();
    EXPECT_TRUE(p.picturesHere);
    ASSERT_FALSE(p.executable.empty());
    EXPECT_TRUE(diskPath(p.executable).is_absolute()) << p.executable;
    EXPECT_TRUE(fs::exists(diskPath(p.executable)));
}

}  // namespace
}  // namespace vorendal
