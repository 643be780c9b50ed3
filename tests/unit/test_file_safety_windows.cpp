// Files the game must leave alone on Windows: a read-only file is never
// replaced, a directory, a device or a pipe is never read nor written, a
// file larger than its kind can be is refused; and names typed outside
// ASCII reach the disk as the characters they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "files/file_rules.h"
#include "files/file_system.h"
#include "files/game_file.h"
#include "files/help_file.h"
#include "files/pictures.h"
#include "files/preferences.h"
#include "files/score_file.h"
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
using testing::writeBytes;

std::vector<std::string> filesHere() {
    std::vector<std::string> out = namesIn(".");
    std::sort(out.begin(), out.end());
    return out;
}

// The names of the directory as Windows spells them, in UTF-16.
std::vector<std::wstring> wideNamesHere() {
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW found{};
    const HANDLE h = FindFirstFileW(L"*", &found);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        const std::wstring n = found.cFileName;
        if (n != L"." && n != L"..") out.push_back(n);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

void setReadOnly(const std::string& name, bool readOnly) {
    const std::wstring w = diskPath(name).native();
    const DWORD a = GetFileAttributesW(w.c_str());
    ASSERT_NE(a, INVALID_FILE_ATTRIBUTES) << name;
    ASSERT_TRUE(SetFileAttributesW(w.c_str(), readOnly ? (a | FILE_ATTRIBUTE_READONLY) : (a & ~FILE_ATTRIBUTE_READONLY)));
}

bool readOnly(const std::string& name) {
    return (GetFileAttributesW(diskPath(name).c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
}

// Runs f, failing the test when it does not come back within 5 s.
bool withoutWaiting(const std::function<bool()>& f, const std::string& where) {
    auto result = std::async(std::launch::async, f);
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << where << ": waits";
    }
    return result.get();
}

using FileSafetyWindows = testing::GameTest;


TEST_F(FileSafetyWindows, AReadOnlyFileIsNeverReplaced) {
    for (const Writer& w : writers()) {
        const std::string old = "the old bytes of " + std::string(w.name);
        writeBytes(w.file, old);
        setReadOnly(w.file, true);
        EXPECT_FALSE(w.write()) << w.name;
        EXPECT_EQ(bytesOf(w.file), old) << w.name;
        EXPECT_TRUE(readOnly(w.file)) << w.name;
        EXPECT_EQ(filesHere(), std::vector<std::string>{w.file}) << w.name << ": no temporary file left";
        // Writable again, it is replaced, in one step from its temporary file.
        setReadOnly(w.file, false);
        EXPECT_TRUE(w.write()) << w.name;
        EXPECT_NE(bytesOf(w.file), old) << w.name;
        EXPECT_EQ(filesHere(), std::vector<std::string>{w.file}) << w.name;
        fs::remove(w.file);
    }
}

TEST_F(FileSafetyWindows, NothingButARegularFileIsReplaced) {
    for (const Writer& w : writers()) {
        fs::create_directory(w.file);
        EXPECT_FALSE(w.write()) << w.name << ", a directory";
        EXPECT_TRUE(fs::is_directory(w.file)) << w.name;
        fs::remove(w.file);
        // A directory where the temporary file goes: the old file stays.
        const std::string temp = std::string(w.file) + ".tmp";
        writeBytes(w.file, "old");
        fs::create_directory(temp);
        EXPECT_FALSE(w.write()) << w.name << ", a directory for its temporary file";
        EXPECT_EQ(bytesOf(w.file), "old") << w.name;
        fs::remove(temp);
        fs::remove(w.file);
    }
    // Devices: nothing is written to them, nothing is left behind.
    for (const char* device : {"NUL", "CON", "COM1"}) {
        EXPECT_FALSE(withoutWaiting([device] { return writeFileSafely(device, "x"); }, device)) << device;
    }
    EXPECT_EQ(filesHere(), std::vector<std::string>{});
}


TEST_F(FileSafetyWindows, EveryReaderTakesOnlyARegularFileOfItsSize) {
    for (const Reader& r : readers()) {
        const std::string name = r.name;
        expectTakenUpToItsSize(r);
        if (::testing::Test::HasFatalFailure()) return;
        fs::create_directory(r.file);
        EXPECT_FALSE(r.read()) << name << ": a directory";
        fs::remove(r.file);
        // Read-only is no reason to refuse a read.
        writeBytes(r.file, r.good);
        setReadOnly(r.file, true);
        EXPECT_TRUE(r.read()) << name << ": read-only";
        setReadOnly(r.file, false);
        fs::remove(r.file);
    }
}

TEST_F(FileSafetyWindows, DevicesAndPipesAreNeverRead) {
    for (const char* device : {"NUL", "CON", "COM1", "nul.TGM"}) {
        EXPECT_FALSE(withoutWaiting([device] { return readWholeFile(device, 100).has_value(); }, device))
            << device;
    }
    // A pipe with no one writing: refused at once, not waited on.
    const char* pipe = "\\\\.\\pipe\\vorendal-test-pipe";
    const HANDLE server = CreateNamedPipeA(pipe, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                           nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(withoutWaiting([pipe] { return readWholeFile(pipe, 100).has_value(); }, "a pipe"));
    CloseHandle(server);
    EXPECT_EQ(filesHere(), std::vector<std::string>{});
}

TEST_F(FileSafetyWindows, ANameTypedOutsideAsciiIsThatNameOnDisk) {
    const Game g = testing::newGame(1, 6, 3, 1000.0);
    // "Café" and "■ß", as the keyboard gives them in the code page; ■ is
    // in no Windows code page of Western Europe, only in UTF-16.
    ASSERT_TRUE(writeGameFile(diskName(fileNameFor("Caf\x82", kGameExtension)), g));
    ASSERT_TRUE(writeBoardFile(diskName(fileNameFor("\xFE\xE1", kBoardExtension)), g.board, 1, 104));
    EXPECT_EQ(wideNamesHere(), (std::vector<std::wstring>{L"Caf\u00E9.TGM", L"\u25A0\u00DF.BRD"}));
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"Caf\xC3\xA9.TGM", "\xE2\x96\xA0\xC3\x9F.BRD"}));
    // Found again whatever the case, under the name on disk.
    for (const char* other : {"caf\x82", "CAF\x90", "Caf\x82.tgm"}) {
        EXPECT_EQ(fileNameFor(other, kGameExtension), "Caf\x82.TGM") << other;
        EXPECT_TRUE(readGameFile(diskName(fileNameFor(other, kGameExtension)), 6, 3).ok()) << other;
    }
    EXPECT_TRUE(readBoardFile(diskName(fileNameFor("\xFE\xE1", kBoardExtension))).ok());
    // Saved again in another case: still the one file, spelled as before.
    ASSERT_TRUE(writeGameFile(diskName(fileNameFor("CAF\x90", kGameExtension)), g));
    EXPECT_EQ(wideNamesHere(), (std::vector<std::wstring>{L"Caf\u00E9.TGM", L"\u25A0\u00DF.BRD"}));
}

}  // namespace
}  // namespace vorendal
