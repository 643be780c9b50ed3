// Files the game must leave alone: a read-only file is never replaced, a
// pipe, a device or a directory is never read (and never waited on), a
// file larger than its kind can be is refused; and names typed outside
// ASCII, which are UTF-8 on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_rules.h"
#include "files/game_file.h"
#include "files/help_file.h"
#include "files/pictures.h"
#include "files/preferences.h"
#include "files/score_file.h"
#include "platform/cp437.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/file_cases.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;

using testing::bytesOf;
using testing::Reader;
using testing::readers;
using testing::expectTakenUpToItsSize;
using testing::Writer;
using testing::writers;
using testing::modeOf;
using testing::writeBytes;

std::vector<std::string> filesHere() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

using FileSafety = testing::GameTest;

// Runs a read or a write with a pipe at `pipe`. One that waits on the
// pipe is released by a reader or a writer that comes and goes, and
// fails the test.
bool withoutWaiting(const std::function<bool()>& read, const std::string& pipe, const std::string& where) {
    auto result = std::async(std::launch::async, read);
    while (result.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) {
        ADD_FAILURE() << where << ": waits on the pipe";
        std::signal(SIGPIPE, SIG_IGN);  // a writer then writes to no reader
        for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
            const int fd = ::open(pipe.c_str(), flags);
            if (fd >= 0) ::close(fd);
        }
    }
    return result.get();
}



TEST_F(FileSafety, AFileWithoutItsOwnersWriteBitIsNeverReplaced) {
    ASSERT_EQ(::geteuid(), 0u) << "root may write anything: the mode alone must decide";
    for (const Writer& w : writers()) {
        for (mode_t mode : {0444, 0400, 0077, 0555}) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
            const std::string where = std::string(w.name) + ", mode " + octal;
            const std::string old = "the old bytes of " + std::string(w.name);
            writeBytes(w.file, old);
            ASSERT_EQ(::chmod(w.file, mode), 0);
            EXPECT_FALSE(w.write()) << where;
            EXPECT_EQ(bytesOf(w.file), old) << where;
            EXPECT_EQ(modeOf(w.file), mode) << where;
            EXPECT_FALSE(fs::exists(std::string(w.file) + ".tmp")) << where;
            ASSERT_EQ(::chmod(w.file, 0644), 0);
            fs::remove(w.file);
        }
        // The owner's bit alone lets it be replaced.
        writeBytes(w.file, "old");
        ASSERT_EQ(::chmod(w.file, 0200), 0);
        EXPECT_TRUE(w.write()) << w.name << ", mode 0200";
        EXPECT_NE(bytesOf(w.file), "old") << w.name;
        fs::remove(w.file);
    }
    EXPECT_EQ(filesHere(), std::vector<std::string>{});
}

TEST_F(FileSafety, NothingButARegularFileIsReplaced) {
    for (const Writer& w : writers()) {
        // A pipe: a save must not wait on it, nor put a file in its place.
        ASSERT_EQ(::mkfifo(w.file, 0644), 0);
        EXPECT_FALSE(withoutWaiting(w.write, w.file, w.name)) << w.name;
        EXPECT_EQ(fs::status(w.file).type(), fs::file_type::fifo) << w.name;
        fs::remove(w.file);
        // A link to a device.
        fs::create_symlink("/dev/zero", w.file);
        EXPECT_FALSE(w.write()) << w.name << ", a link to /dev/zero";
        EXPECT_TRUE(fs::is_symlink(w.file)) << w.name;
        fs::remove(w.file);
        // A pipe where the temporary file goes.
        const std::string temp = std::string(w.file) + ".tmp";
        ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0);
        EXPECT_FALSE(withoutWaiting(w.write, temp, w.name)) << w.name << ", a pipe for its temporary file";
        EXPECT_FALSE(fs::exists(w.file)) << w.name;
        fs::remove(temp);
        // A link where the temporary file goes is not written through.
        writeBytes("ELSEWHERE", "untouched");
        fs::create_symlink("ELSEWHERE", temp);
        EXPECT_FALSE(w.write()) << w.name << ", a link for its temporary file";
        EXPECT_EQ(bytesOf("ELSEWHERE"), "untouched") << w.name;
        fs::remove(temp);
        fs::remove("ELSEWHERE");
    }
    EXPECT_EQ(filesHere(), std::vector<std::string>{});
}


TEST_F(FileSafety, EveryReaderTakesOnlyARegularFileOfItsSize) {
    for (const Reader& r : readers()) {
        const std::string name = r.name;
        expectTakenUpToItsSize(r);
        if (::testing::Test::HasFatalFailure()) return;

        ASSERT_EQ(::mkfifo(r.file, 0644), 0);
        EXPECT_FALSE(withoutWaiting(r.read, r.file, name)) << name << ": a pipe";
        fs::remove(r.file);

        fs::create_symlink("/dev/zero", r.file);
        EXPECT_FALSE(r.read()) << name << ": a link to /dev/zero";
        fs::remove(r.file);

        fs::create_directory(r.file);
        EXPECT_FALSE(r.read()) << name << ": a directory";
        fs::remove(r.file);

        // A link to a good file is a good file.
        writeBytes("elsewhere", r.good);
        fs::create_symlink("elsewhere", r.file);
        EXPECT_TRUE(r.read()) << name << ": a link to a good file";
        fs::remove(r.file);
        fs::remove("elsewhere");
    }
}

// UTF-8 of one code point.
std::string utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

TEST(DiskNames, TheCodePageSpelledInUtf8) {
    EXPECT_EQ(diskName("MyGame.TGM"), "MyGame.TGM");
    EXPECT_EQ(diskName("caf\x82.TGM"), "caf\xC3\xA9.TGM");     // é
    EXPECT_EQ(diskName("\x9A\x62\x65r.BRD"), "\xC3\x9C" "ber.BRD");  // Ü
    EXPECT_EQ(diskName("\xE1\xFE\xB0"), "\xC3\x9F\xE2\x96\xA0\xE2\x96\x91");  // ß ■ ░
    // Every letter the keyboard types is written as the letter it is.
    for (uint32_t cp = 0xA0; cp <= 0xFF; ++cp) {
        const unsigned char c = platform::latin1To437(cp);
        if (c == 0) continue;
        EXPECT_EQ(diskName(std::string(1, static_cast<char>(c))), utf8(cp)) << "U+" << std::hex << cp;
    }
    // And back: every byte of the code page, and nothing else.
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(gameName(diskName(all)), all);
    // The files' layer keeps its own copy of the code page: the same one
    // the page and the screen reader are given the game's text in.
    EXPECT_EQ(diskName(all), platform::utf8Of437(all));
    EXPECT_EQ(gameName("caf\x82.TGM"), std::nullopt) << "no UTF-8";
    EXPECT_EQ(gameName("caf\xC3"), std::nullopt) << "cut short";
    EXPECT_EQ(gameName("\xC1\xA9"), std::nullopt) << "a longer form than needed";
    EXPECT_EQ(gameName("\xE2\x82\xAC.TGM"), std::nullopt) << "the euro sign is no character of the code page";
    EXPECT_EQ(gameName("\xC3\x80"), std::nullopt) << "nor is a capital A grave";
}

TEST(DiskNames, LetterCaseOfTheCodePagesLetters) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"MyGame.TGM", "mygame.tgm", true},
        {"caf\xC3\xA9.TGM", "CAF\xC3\x89.tgm", true},  // é É
        {"\xC3\xA7\xC3\xBC\xC3\xA4\xC3\xA5\xC3\xA6\xC3\xB6\xC3\xB1", "\xC3\x87\xC3\x9C\xC3\x84\xC3\x85\xC3\x86\xC3\x96\xC3\x91",
         true},                                           // ç ü ä å æ ö ñ and their capitals
        {"cafe.TGM", "caf\xC3\xA9.TGM", false},           // e is no é
        {"\xC3\xA0.TGM", "\xC3\x80.TGM", false},          // à has no capital in the code page
        {"\xC3\xA9", "\xC3\xA9x", false},
        {"caf\x82.TGM", "CAF\x82.TGM", true},             // bytes that are no UTF-8 match themselves
        {"caf\x82.TGM", "caf\x90.TGM", false},
        {"caf\x82.TGM", "caf\xC3\xA9.TGM", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameNameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(sameNameIgnoringCase(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

TEST_F(FileSafety, ANameTypedOutsideAsciiIsUtf8OnDisk) {
    const Game g = testing::newGame(1, 6, 3, 1000.0);
    const std::string typed = "Caf\x82";  // as the keyboard gives "Café"
    const std::string name = fileNameFor(typed, kGameExtension);
    EXPECT_EQ(name, "Caf\x82.TGM") << "the game keeps the code page";
    ASSERT_TRUE(writeGameFile(diskName(name), g));
    EXPECT_EQ(filesHere(), std::vector<std::string>{"Caf\xC3\xA9.TGM"});
    // Found again whatever the case, under the name on disk.
    for (const char* other : {"caf\x82", "CAF\x90", "Caf\x82.tgm"}) {
        EXPECT_EQ(fileNameFor(other, kGameExtension), "Caf\x82.TGM") << other;
        EXPECT_TRUE(readGameFile(diskName(fileNameFor(other, kGameExtension)), 6, 3).ok()) << other;
    }
    EXPECT_EQ(fileNameFor("CAFE", kGameExtension), "CAFE.TGM") << "another file";
    // Saved again in another case: still the one file.
    ASSERT_TRUE(writeGameFile(diskName(fileNameFor("CAF\x90", kGameExtension)), g));
    EXPECT_EQ(filesHere(), std::vector<std::string>{"Caf\xC3\xA9.TGM"});
}

}  // namespace
}  // namespace vorendal
