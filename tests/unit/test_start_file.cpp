// The file given to the program at its start: its path whole, its last
// name found in any case, its kind by its extension in any case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/file_system.h"
#include "files/start_file.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;

using StartFileTest = testing::GameTest;

void makeFile(const fs::path& p) { std::ofstream(p, std::ios::binary) << "x"; }

TEST_F(StartFileTest, FoundInAnyCaseAndKnownByItsExtension) {
    fs::create_directory("other");
    makeFile(fs::path("other") / "GAME1.TGM");
    makeFile(fs::path("other") / "Board.brd");
    // Two names alike but for case, where the system keeps them apart.
    const bool twoOfACase = !namesIgnoreCase();
    if (twoOfACase) {
        makeFile(fs::path("other") / "both.tgm");
        makeFile(fs::path("other") / "BOTH.TGM");
    }
    makeFile(fs::path("other") / "notes.txt");
    makeFile(fs::path("other") / diskPath("Caf\xc3\xa9.Tgm"));
    makeFile(fs::path("other") / diskPath("\xe6\x97\xa5\xe6\x9c\xac.bRd"));
    struct Case {
        const char* argument;
        const char* found;  // the last name of the path; nullptr: as given, no such file
        StartFileKind kind;
        const char* name;   // in the game's code page
    } cases[] = {
        {"other/GAME1.TGM", "GAME1.TGM", StartFileKind::Game, "GAME1.TGM"},
        {"other/game1.tgm", "GAME1.TGM", StartFileKind::Game, "GAME1.TGM"},
        {"other/BOARD.BRD", "Board.brd", StartFileKind::Board, "Board.brd"},
        {"other/both.tgm", "both.tgm", StartFileKind::Game, "both.tgm"},
        {"other/BOTH.TGM", "BOTH.TGM", StartFileKind::Game, "BOTH.TGM"},
        {"other/notes.txt", "notes.txt", StartFileKind::Unknown, "notes.txt"},
        {"other/CAF\xc3\x89.TGM", "Caf\xc3\xa9.Tgm", StartFileKind::Game, "Caf\x82.Tgm"},
        {"other/\xe6\x97\xa5\xe6\x9c\xac.bRd", "\xe6\x97\xa5\xe6\x9c\xac.bRd", StartFileKind::Board, "??.bRd"},
        {"other/none.Tgm", nullptr, StartFileKind::Game, "none.Tgm"},
        {"other/.TGM", nullptr, StartFileKind::Unknown, ".TGM"},
    };
    for (const Case& c : cases) {
        if (!twoOfACase && std::string(c.argument).find("both") != std::string::npos) continue;
        if (!twoOfACase && std::string(c.argument).find("BOTH") != std::string::npos) continue;
        const StartFile f = startFileAt(c.argument);
        const fs::path got = diskPath(f.path);
        EXPECT_TRUE(got.is_absolute()) << c.argument << ": " << f.path;
        EXPECT_EQ(f.kind, c.kind) << c.argument;
        EXPECT_EQ(f.name, c.name) << c.argument;
        if (c.found) {
            EXPECT_EQ(utf8Path(got.filename()), c.found) << c.argument;
            EXPECT_TRUE(fs::equivalent(got, fs::path("other") / diskPath(c.found))) << c.argument;
        } else {
            EXPECT_EQ(utf8Path(got.filename()), utf8Path(diskPath(c.argument).filename())) << c.argument;
            EXPECT_TRUE(fs::equivalent(got.parent_path(), "other")) << c.argument;
        }
    }
}

TEST(StartFileNames, CharactersTheCodePageLacksBecomeMarks) {
    EXPECT_EQ(gameNameOrMarks("plain.TGM"), "plain.TGM");
    EXPECT_EQ(gameNameOrMarks("\xc3\xbc\xc3\xb1"), "\x81\xa4");           // ü ñ
    EXPECT_EQ(gameNameOrMarks("a\xe2\x82\xacz"), "a?z");                  // the euro sign
    EXPECT_EQ(gameNameOrMarks("\xf0\x9f\x99\x82!"), "?!");                // an emoji
    EXPECT_EQ(gameNameOrMarks("x\xff" "y"), "x?y");                       // no UTF-8
    EXPECT_EQ(gameNameOrMarks("\xc3"), "?");                              // cut short
}

}  // namespace
}  // namespace vorendal
