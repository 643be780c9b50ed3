// VORENDAL.PRF, the free-format reader and safe writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <vector>

#include "display/board_view.h"
#include "files/file_rules.h"
#include "ui/fatal_error.h"
#include "files/preferences.h"
#include "ui/file_messages.h"
#include "platform/headless.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps \r\n and \x1a exactly as the cases spell them. The stream is a temporary, so
// it is flushed and closed at the end of the statement, before the code under test opens the file.
void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

std::string slurp(const std::string& name) { return readWholeFile(name, kLargestPreferencesFile).value_or("<none>"); }

using Files = testing::GameTest;

// A line that cannot be read as four numbers gives all the defaults, {6, 0, 1, 3}, while a
// readable line loses only its invalid fields. The default level depends on the colour count:
// level 9 with 7 colours becomes 3, level 4 with 1 colour becomes 1.
TEST_F(Files, PreferencesRead) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        Preferences expected;
    } cases[] = {
        {"no file", nullptr, {6, 0, 1, 3}},
        {"as written", " 7             1             0             5 \r\n", {7, 1, 0, 5}},
        {"three numbers", "6 0 1", {6, 0, 1, 3}},
        {"commas, no line end", "1,1,0,1", {1, 1, 0, 1}},
        {"beyond 16 bits", "40000 0 1 3", {6, 0, 1, 3}},
        {"not a number", "six 0 1 3", {6, 0, 1, 3}},
        {"trailing text ignored", "3 0 1 1 whatever", {3, 0, 1, 1}},
        // Out of the valid sets: the offending field takes its default.
        {"colour count 2", "2 1 0 1", {6, 1, 0, 1}},
        {"flag -1", "6 -1 1 4", {6, 0, 1, 4}},
        {"level 9", "7 0 0 9", {7, 0, 0, 3}},
        {"level 4 with one colour", "1 0 1 4", {1, 0, 1, 1}},
        {"lower-case name", nullptr, {7, 1, 1, 5}},
        // Written by hand: free-format all the same.
        {"spaces before commas", "7 ,1 ,0 ,5\r\n", {7, 1, 0, 5}},
        {"spaces round commas", " 7 , 1 , 0 , 5 ", {7, 1, 0, 5}},
        {"tabs between", "7\t1\t0\t5\r\n", {7, 1, 0, 5}},
        {"tabs and a comma", "7\t,\t1,0\t\t5", {7, 1, 0, 5}},
        {"DOS end-of-file after the line", "7 1 0 5\r\n\x1a", {7, 1, 0, 5}},
        {"DOS end-of-file after the last number", "7,1,0,5\x1a", {7, 1, 0, 5}},
        {"all three", "7 ,\t1\t0 ,5\x1a", {7, 1, 0, 5}},
        {"end-of-file before the last number", "7 1 0\x1a" "5", {6, 0, 1, 3}},
        {"two commas", "7,,1,0,5", {6, 0, 1, 3}},
    };
    for (const Case& c : cases) {
        // Both spellings go, since an earlier case may have left either one and the lookup ignores
        // case. Removing a name that is not there is no error.
        fs::remove("VORENDAL.PRF");
        fs::remove("vorendal.prf");
        if (c.text) writeFile("VORENDAL.PRF", c.text);
        // This case has no text in the table because its file must exist under the lower-case name
        // alone.
        if (std::string(c.name) == "lower-case name") writeFile("vorendal.prf", "7 1 1 5\r\n");
        EXPECT_EQ(loadPreferences(), c.expected) << c.name;
    }
    EXPECT_FALSE(fs::exists("VORENDAL.PRF.tmp"));
}

TEST_F(Files, PreferencesWrittenInZones) {
    ASSERT_TRUE(savePreferences(defaultPreferences));
    const std::string line = slurp("VORENDAL.PRF");
    // Three zones of 14 characters, then " 3 " and the line end: 3 * 14 + 3 + 2 = 47.
    ASSERT_EQ(line.size(), 47u);
    EXPECT_EQ(line, " 6            " " 0            " " 1            " " 3 \r\n");
    ASSERT_TRUE(savePreferences({7, 1, 0, 5}));
    EXPECT_EQ(slurp("VORENDAL.PRF"), " 7            " " 1            " " 0            " " 5 \r\n");
    // A minus sign takes the place of the leading blank, so the zone is still 14 wide: 3 + 11.
    EXPECT_EQ(zoneNumber(-1, false), "-1 " + std::string(11, ' '));
    EXPECT_EQ(loadPreferences(), (Preferences{7, 1, 0, 5}));
}

TEST_F(Files, SafeWriteNeverReplacesAGoodFileWithABadOne) {
    writeFile("KEEP.TXT", "good");
    // A directory where the temporary file would go makes the write fail.
    fs::create_directory("KEEP.TXT.tmp");
    EXPECT_FALSE(writeFileSafely("KEEP.TXT", "half"));
    EXPECT_EQ(slurp("KEEP.TXT"), "good");
    fs::remove("KEEP.TXT.tmp");
    EXPECT_TRUE(writeFileSafely("keep.txt", "new"));  // the existing name, any case
    EXPECT_EQ(slurp("KEEP.TXT"), "new");
    // The directory listing is searched for the exact spelling, because on a disk that ignores
    // case a check for existence would find KEEP.TXT under this name too.
    EXPECT_EQ(testing::filesHere().count("keep.txt"), 0u) << "no second file beside the first";
}

// The hook a platform sets to make writes last (the browser's storage):
// it runs once per write, only after the file is whole and in place, and
// its failure is the write's.
struct HookLog {
    // The hook is a static function with no object to write to, so its record is static as well
    // and outlives a test. A test must set calls and answer before relying on them.
    static inline int calls = 0;
    static inline std::string seen;
    static inline bool answer = true;
    static bool hook(const std::string& path) {
        ++calls;
        // The file is read from inside the hook, so this records what was on disk at that moment.
        // A temporary file still present adds " +tmp" and breaks the exact comparisons.
        seen = path + ": " + slurp(path);
        if (fs::exists(path + ".tmp")) seen += " +tmp";
        return answer;
    }
};

TEST_F(Files, WriteHookRunsOnceTheFileIsInPlace) {
    // Clears the hook however the test is left; otherwise writes in later tests would still call
    // HookLog.
    struct Unhook {
        ~Unhook() { setFileWrittenHook(nullptr); }
    } unhook;
    setFileWrittenHook(&HookLog::hook);
    HookLog::calls = 0;
    HookLog::answer = true;
    EXPECT_TRUE(writeFileSafely("HOOKED.TXT", "first"));
    EXPECT_EQ(HookLog::calls, 1);
    EXPECT_EQ(HookLog::seen, "HOOKED.TXT: first");

    // A failed write never reaches it.
    fs::create_directory("HOOKED.TXT.tmp");
    EXPECT_FALSE(writeFileSafely("HOOKED.TXT", "second"));
    EXPECT_EQ(HookLog::calls, 1);
    fs::remove("HOOKED.TXT.tmp");

    // Its failure is the write's; preferences and saves report it.
    HookLog::answer = false;
    EXPECT_FALSE(writeFileSafely("hooked.txt", "third"));  // the existing name, any case
    EXPECT_EQ(HookLog::calls, 2);
    // The hook gets the name found on disk, not the one asked for. The new bytes are already in
    // place by then, so a write that reports failure here has still changed the file.
    EXPECT_EQ(HookLog::seen, "HOOKED.TXT: third");
    EXPECT_FALSE(savePreferences(defaultPreferences));
    EXPECT_EQ(HookLog::calls, 3);
    EXPECT_EQ(HookLog::seen.substr(0, 14), "VORENDAL.PRF: ");

    setFileWrittenHook(nullptr);
    EXPECT_TRUE(writeFileSafely("HOOKED.TXT", "fourth"));
    EXPECT_EQ(HookLog::calls, 3);
}

TEST(FreeFormat, NumbersEndAtSpacesCommasAndLineBreaks) {
    NumberReader r{std::string_view("  12,-3\r\n\r\n 7 ,8")};
    long v = 0;
    ASSERT_TRUE(readNumber(r, v));
    EXPECT_EQ(v, 12);
    ASSERT_TRUE(readNumber(r, v));
    EXPECT_EQ(v, -3);
    ASSERT_TRUE(readNumber(r, v));
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(readNumber(r, v)) << "the comma after the blank belongs to the 7";
    EXPECT_EQ(v, 8);
    EXPECT_FALSE(readNumber(r, v));
    // The accepted range is that of a signed 16-bit number, both ends included; 32768 is the first
    // value refused.
    NumberReader edge{std::string_view("-32768 32767 32768")};
    EXPECT_TRUE(readNumber(edge, v));
    EXPECT_EQ(v, -32768);
    EXPECT_TRUE(readNumber(edge, v));
    EXPECT_FALSE(readNumber(edge, v));
}

TEST(FreeFormat, ReadsWhatAHandWrittenFileHolds) {
    // Lies outside the 16-bit range the reader accepts, so it cannot be mistaken for a number
    // read.
    constexpr long kNone = 99999;  // the read failed
    // A failed read still moves on. In "1,,2" the first comma ends the 1, the second read meets
    // the other comma, fails and uses it up, and the third gets 2. In "1x 2" the failure passes
    // over the whole "1x".
    struct Case {
        const char* name;
        std::string text;
        std::vector<long> reads;  // each read in turn, then one that fails
    } cases[] = {
        {"space before a comma", "1 ,2", {1, 2}},
        {"blanks round a comma", "1 \t , 2", {1, 2}},
        {"tabs between", "1\t2\t\t3", {1, 2, 3}},
        {"tabs before the first", "\t\t-4", {-4}},
        {"end-of-file after the last", "1,2\x1a", {1, 2}},
        {"end-of-file after a line end", "1\r\n2\r\n\x1a", {1, 2}},
        {"end-of-file after a blank", "1 \x1a", {1}},
        {"nothing after end-of-file counts", "1\x1a 2", {1}},
        {"a comma alone is no number", "1,,2", {1, kNone, 2}},
        {"a blank then a comma ends only one number", "1 , ,2", {1, kNone, 2}},
        {"a letter ends nothing", "1x 2", {kNone, 2}},
    };
    for (const Case& c : cases) {
        NumberReader r{c.text};
        std::vector<long> got;
        long v = 0;
        for (size_t i = 0; i < c.reads.size(); ++i) got.push_back(readNumber(r, v) ? v : kNone);
        EXPECT_EQ(got, c.reads) << c.name;
        EXPECT_FALSE(readNumber(r, v)) << c.name << ": the text should be used up";
    }
}

TEST_F(Files, PictureFileNeedsAllItsNumbers) {
    // Gives n lines, the first two "32" like a picture's width and height and the rest "-1",
    // followed by the extra text.
    auto numbers = [](int n, const char* extra = "") {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i < 2 ? "32" : "-1") + std::string("\r\n");
        return s + extra;
    };
    std::array<uint16_t, kPictureWords> words{};
    EXPECT_FALSE(parseTilePictures(numbers(2570), words));
    EXPECT_TRUE(parseTilePictures(numbers(2600), words));
    EXPECT_EQ(words[2], 0xFFFF);
    // The text does hold a -1 at this index, but only the first 2571 numbers, words 0 to 2570, are
    // taken.
    EXPECT_EQ(words[2571], 0) << "words past the file stay 0";
    // There are 2601 numbers here, enough for a whole file, so only the 40000 can be the cause of
    // the refusal.
    EXPECT_FALSE(parseTilePictures(numbers(100, "40000\r\n") + numbers(2500), words));

    // A failed load leaves the pictures as they were.
    tilePictures[5] = 77;
    writeFile("VORENDAL.PIC", numbers(2570));
    EXPECT_FALSE(loadTilePictures());
    // The file holds only 32 and -1, so a partly applied load would have left 0xFFFF here.
    EXPECT_EQ(tilePictures[5], 77);
    EXPECT_FALSE(loadTilePictures("NOSUCH.PIC"));
}

TEST(PictureFile, OurArtworkReadsBackWithItsHeaders) {
    // The pictures are global and other tests load them too; clearing them makes sure the words
    // checked below come from this load.
    tilePictures = PictureWords{};
    ASSERT_TRUE(loadTilePictures(VORENDAL_PIC_FILE));
    const auto& words = tilePictures;
    const auto text = readWholeFile(VORENDAL_PIC_FILE, kLargestPictureFile);
    ASSERT_TRUE(text.has_value());
    size_t lines = 0;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty text.
    for (size_t i = 0; i + 1 < text->size(); ++i)
        if ((*text)[i] == '\r' && (*text)[i + 1] == '\n') ++lines;
    EXPECT_EQ(lines, 2571u);
    for (int p = 0; p <= 8; ++p) {
        EXPECT_EQ(words[p * kPictureStride], 32) << p;
        EXPECT_EQ(words[p * kPictureStride + 1], 32) << p;
    }
    // The size check below counts bytes, 4 for the two header words and 4 * ((w + 7) / 8) for each
    // row, then rounds up to words. For 32 by 32 that is 4 + 32 * 16 = 516 bytes, or 258 words.
    const int w = words[kSecondEmblemWord], h = words[kSecondEmblemWord + 1];
    EXPECT_GE(w, 1);
    EXPECT_LE(w, 48);
    EXPECT_GE(h, 1);
    // Its data fits in the words that picture 9 may use.
    EXPECT_LE((4 + h * 4 * ((w + 7) / 8) + 1) / 2, kPictureWords - kSecondEmblemWord);
}

}  // namespace
}  // namespace vorendal

namespace vorendal {
namespace {

using FatalError = testing::GameTest;

TEST_F(FatalError, ShowsItsCodeAndEndsTheProgramOnceDismissed) {
    // The child process then runs the test binary afresh instead of continuing from a bare fork,
    // which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, whose stderr is matched against the pattern. The call and
    // the key are queued first because reportFatalError does not return: the call prints the 28
    // characters on screen, then the key dismisses the message.
    EXPECT_EXIT(
        {
            testing::enterTestGraphics();
            headless::call([] { std::fprintf(stderr, "[%s]", testing::textAt(14, 26, 28).c_str()); });
            headless::key(" ");
            reportFatalError(kFailOutOfMemory);
        },
        ::testing::ExitedWithCode(1), "\\[          Error 7           \\]");
}

}  // namespace
}  // namespace vorendal
