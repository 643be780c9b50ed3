// VORENDAL.HIS: record positions, the bytes of a record, and changes that
// keep every other byte of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/high_score.h"
#include "files/file_rules.h"
#include "files/score_file.h"
#include "tests/support/harness.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;

// Checks the score file on two levels. The first tests build files as strings in memory and pin
// down offsets, encoding and growth. The tests on disk then use those same string functions to say
// what storing, loading and erasing should leave in the working directory, so a wrong layout is
// best traced in the memory tests first. The last tests cover the seconds taken from the clock and
// their display. A file that gives no bytes reads as a marker text here, so a comparison fails
// plainly instead of throwing.
std::string fileBytes(const std::string& name) { return readWholeFile(name, kLargestScoreFile).value_or("<none>"); }

using testing::writeBytes;

// A file whose every byte differs from its neighbours, so that a moved or
// lost byte shows.
std::string patterned(size_t size) {
    // Neighbours differ by 7 modulo 251. As 251 is prime, the values repeat only after 251 bytes,
    // so a shift by one record of 34 bytes changes every value it moves.
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + 3) % 251);
    return s;
}

// The record number is board * 12 + category and the offset is (number - 1) * 34. Board 2,
// category 0 gives 24 and 23 * 34 = 782. Board 1 therefore starts at 374, and the bytes before it
// belong to no valid record.
TEST(ScoreFile, RecordPositions) {
    struct Case {
        int board, category, number;
        size_t offset;
    } cases[] = {
        {1, 0, 12, 374},     {1, 4, 16, 510},  {1, 11, 23, 748},
        {2, 0, 24, 782},     {30, 11, 371, 12580},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isScoreRecord(c.board, c.category));
        EXPECT_EQ(scoreRecordNumber(c.board, c.category), c.number);
        EXPECT_EQ(scoreRecordOffset(c.board, c.category), c.offset);
    }
    // The last record starts at 12580 and its 34 bytes end exactly at the full size, 12614. A
    // change to the record size or the numbering has to keep this equality.
    EXPECT_EQ(scoreRecordOffset(30, 11) + kScoreRecordSize, kFullScoreFileSize);
    for (auto [b, s] : {std::pair{0, 4}, {-1, 0}, {31, 0}, {1, -1}, {1, 12}})
        EXPECT_FALSE(isScoreRecord(b, s)) << b << "," << s;
}

// The offset 510 shows that scoreSlotFor(6, 3) gives category 4: number 16, 15 * 34 = 510, and 544
// bytes with the record itself. Starting from an empty file, everything before the record is
// filled with zero bytes. The lengths passed to std::string matter, since the literals hold zero
// bytes that would otherwise end them.
TEST(ScoreFile, GoldenBytesOfBoardOneRainbowNormal) {
    const std::string file = withScoreRecord("", 1, scoreSlotFor(6, 3), {23, 65, "Ann"});
    ASSERT_EQ(file.size(), 544u);
    EXPECT_EQ(file.substr(0, 510), std::string(510, '\0'));
    const std::string expected = std::string("\x17\x00\x41\x00", 4) + "Ann" + std::string(27, ' ');
    EXPECT_EQ(file.substr(510), expected);

    // Little-endian and signed: 300 moves is 0x012c, a time of -2 is 0xfffe.
    EXPECT_EQ(encodeScoreRecord({300, -2, ""}).substr(0, 4), std::string("\x2c\x01\xfe\xff", 4));
}

// A record is two 16-bit numbers and thirty name characters, 34 bytes whatever the name. Decoding
// does not strip the padding, so a name compared after reading must carry its blanks too.
TEST(ScoreFile, NamesAreCutAndPaddedToThirty) {
    const std::string longName(31, 'N');
    EXPECT_EQ(encodeScoreRecord({1, 1, longName}).substr(4), std::string(30, 'N'));
    EXPECT_EQ(encodeScoreRecord({1, 1, ""}).substr(4), std::string(30, ' '));
    EXPECT_EQ(encodeScoreRecord({1, 1, "a b."}).size(), 34u);
    // Read back with the padding, all thirty characters.
    EXPECT_EQ(decodeScoreRecord(encodeScoreRecord({9, 8, "Zoe"})),
              (HighScoreRecord{9, 8, "Zoe" + std::string(27, ' ')}));
}

// Only the move count decides whether there is a result: zero or a negative count reads as 0,
// while the time is passed on as it stands, even -1. There is no upper limit below 32767. Bytes
// missing at the end count as zero, so 05 00 07 gives 5 moves and a time of 7, and the name still
// comes out thirty characters long.
TEST(ScoreFile, EveryPositiveCountIsAResultAndImpossibleRecordsAreNone) {
    struct Case {
        const char* name;
        std::string bytes;
        int moves;  // as read
        int time;
    } cases[] = {
        {"as written", encodeScoreRecord({23, 65, "Ann"}), 23, 65},
        {"104 moves", encodeScoreRecord({104, 0, ""}), 104, 0},
        {"a foreign long time", encodeScoreRecord({5, 32767, ""}), 5, 32767},
        {"105 moves", encodeScoreRecord({105, 65, "Ann"}), 105, 65},
        {"111 moves", encodeScoreRecord({111, 300, "Ann"}), 111, 300},
        {"311 moves, all grey tiles", encodeScoreRecord({311, 0, ""}), 311, 0},
        {"the largest count", std::string("\xff\x7f\x05\x00", 4), 32767, 5},
        {"the sign bit set", std::string("\x00\x80\x05\x00", 4), 0, 5},
        {"negative moves", encodeScoreRecord({-1, 65, "Ann"}), 0, 65},
        {"negative time", encodeScoreRecord({23, -1, "Ann"}), 0, -1},
        {"never written", std::string(34, '\0'), 0, 0},
        {"cut inside the time", std::string("\x05\x00\x07", 3), 5, 7},
        {"nothing there", "", 0, 0},
    };
    for (const auto& c : cases) {
        const HighScoreRecord r = decodeScoreRecord(c.bytes);
        EXPECT_EQ(r.moveCount, c.moves) << c.name;
        EXPECT_EQ(r.time, c.time) << c.name;
        EXPECT_EQ(r.name.size(), 30u) << c.name;
    }
    // Beyond the end of a file: no result.
    const std::string file = withScoreRecord("", 1, 0, {10, 10, "x"});
    // The file ends at 374 + 34 = 408, just where category 1 would begin, so this is the nearest
    // record beyond the end; the next line takes the farthest.
    EXPECT_EQ(scoreRecordIn(file, 1, 1).moveCount, 0);
    EXPECT_EQ(scoreRecordIn(file, 30, 11).moveCount, 0);
    EXPECT_EQ(scoreRecordIn(file, 1, 0).moveCount, 10);
}

// The new size is the larger of the old size and the end of the record. With 100 bytes and a
// record at 510, bytes 100 to 509 become zero and the file grows to 544. A longer file keeps its
// tail, because the bytes after the last record are not the game's to drop.
TEST(ScoreFile, AChangeKeepsEveryOtherByteAndNeverShrinks) {
    struct Case {
        const char* name;
        size_t size;
        int board, category;
        size_t expectedSize;
    } cases[] = {
        {"full file, last record", kFullScoreFileSize, 30, 11, kFullScoreFileSize},
        {"full file, first record", kFullScoreFileSize, 1, 0, kFullScoreFileSize},
        {"foreign longer file", kFullScoreFileSize + 100, 15, 6, kFullScoreFileSize + 100},
        {"short file", 100, 1, 4, 544},
        {"ends inside the record", 520, 1, 4, 544},
        {"record far beyond the end", 544, 30, 11, kFullScoreFileSize},
    };
    for (const auto& c : cases) {
        const std::string before = patterned(c.size);
        const HighScoreRecord r{42, 1234, "Someone"};
        const std::string after = withScoreRecord(before, c.board, c.category, r);
        ASSERT_EQ(after.size(), c.expectedSize) << c.name;
        const size_t at = scoreRecordOffset(c.board, c.category);
        EXPECT_EQ(after.substr(at, 34), encodeScoreRecord(r)) << c.name;
        for (size_t i = 0; i < after.size(); ++i) {
            if (i >= at && i < at + 34) continue;
            const char expected = i < before.size() ? before[i] : '\0';
            ASSERT_EQ(after[i], expected) << c.name << " byte " << i;
        }
    }
}

using ScoreFileOnDisk = testing::GameTest;

TEST_F(ScoreFileOnDisk, StoreCreatesTheFileAndReadsBack) {
    ASSERT_EQ(readScoreFile(), std::string());  // no file: empty, not a failure
    ASSERT_TRUE(storeScoreRecords(1, 4, 4, {23, 65, "Ann"}));
    const std::string file = fileBytes(kScoreFile);
    EXPECT_EQ(file, withScoreRecord("", 1, 4, {23, 65, "Ann"}));
    EXPECT_EQ(loadScoreRecord(1, 4), (HighScoreRecord{23, 65, "Ann" + std::string(27, ' ')}));
    // Category 3 lies in the zero bytes before the stored record, so the load succeeds and reports
    // no result. That differs from nullopt, which stands for a file that could not be read.
    EXPECT_EQ(loadScoreRecord(1, 3)->moveCount, 0);
    EXPECT_FALSE(fs::exists(std::string(kScoreFile) + ".tmp"));

    // Writing an earlier record keeps the length and the later record.
    ASSERT_TRUE(storeScoreRecords(1, 0, 0, {30, 100, "Bo"}));
    EXPECT_EQ(fileBytes(kScoreFile).size(), 544u);
    EXPECT_EQ(loadScoreRecord(1, 4)->moveCount, 23);
    EXPECT_EQ(loadScoreRecord(1, 0)->moveCount, 30);
}

// Where the system tells letter case apart, storing under the usual spelling would start a second
// file and split the records between the two. The store must therefore go to the name already on
// disk.
TEST_F(ScoreFileOnDisk, AFileInOtherLettersIsTheSameFile) {
    writeBytes("vorendal.his", withScoreRecord("", 2, 1, {7, 70, "low"}));
    EXPECT_EQ(loadScoreRecord(2, 1)->moveCount, 7);
    ASSERT_TRUE(storeScoreRecords(2, 2, 2, {8, 80, "next"}));
    EXPECT_EQ(testing::filesHere().count("VORENDAL.HIS"), 0u);
    EXPECT_EQ(loadScoreRecord(2, 1)->moveCount, 7);
    EXPECT_EQ(loadScoreRecord(2, 2)->moveCount, 8);
}

// A directory under the file's name makes the read fail on any system. The failure must stay
// distinct from the empty string of an absent file: a store that took it for empty would build a
// new file holding one record and lose the rest.
TEST_F(ScoreFileOnDisk, AFileThatCannotBeReadIsNeverReplaced) {
    fs::create_directory(kScoreFile);
    EXPECT_EQ(readScoreFile(), std::nullopt);
    EXPECT_EQ(loadScoreRecord(1, 4), std::nullopt);
    EXPECT_FALSE(storeScoreRecords(1, 4, 4, {23, 65, "Ann"}));
    EXPECT_TRUE(fs::is_directory(kScoreFile));
    EXPECT_FALSE(fs::exists(std::string(kScoreFile) + ".tmp"));
}

TEST_F(ScoreFileOnDisk, EraseEmptiesTheTwelveCategoriesOfOneBoard) {
    std::string file = patterned(kFullScoreFileSize);
    writeBytes(kScoreFile, file);
    GameState s;
    setBuiltInBoard(s.setup, 3);
    ASSERT_TRUE(eraseBoardScores(s.setup));
    const std::string after = fileBytes(kScoreFile);
    ASSERT_EQ(after.size(), kFullScoreFileSize);
    // The twelve records of a board lie side by side: board 3 runs from 1190 to 1598, which is 12
    // * 34 bytes. Comparing the parts before and after that range thus covers all other boards.
    const size_t first = scoreRecordOffset(3, 0), end = scoreRecordOffset(3, 11) + 34;
    for (int cat = 0; cat < 12; ++cat)
        EXPECT_EQ(after.substr(scoreRecordOffset(3, cat), 34), encodeScoreRecord({}));
    EXPECT_EQ(after.substr(0, first), file.substr(0, first));
    EXPECT_EQ(after.substr(end), file.substr(end));

    setCustomBoard(s.setup);  // a custom board has no records
    EXPECT_FALSE(eraseBoardScores(s.setup));
    EXPECT_EQ(fileBytes(kScoreFile), after);
}

// Halves go to the even second, so 64.5 gives 64 and 65.5 gives 66. Results stop at 5940, and a
// clock that stands before its start gives 5940 too, not a negative time. At this size a float
// steps by 1/256 of a second, so the halves are exact and 64.4 stays below its half.
TEST(ScoreTime, AsTheClockLastShowedIt) {
    struct Case {
        double elapsed;
        int seconds;
    } cases[] = {
        {0, 0},       {64.4, 64},    {64.5, 64},   {65.5, 66},  {65.6, 66},
        {5940, 5940}, {5940.4, 5940}, {5941, 5940}, {7200, 5940}, {-1, 5940},
    };
    for (const auto& c : cases) {
        GameState s;
        s.clock.startTime = 43200.0f;
        s.clock.shownTime = static_cast<float>(43200.0 + c.elapsed);
        EXPECT_EQ(scoreTime(s.clock), c.seconds) << c.elapsed;
    }
}

// The minutes keep just their last two digits. 6000 seconds are 100 minutes and show as 00:00;
// 32767 seconds are 546 minutes and 7 seconds and show as 46:07.
TEST(ScoreTime, ShownAsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"}, {65, "01:05"}, {600, "10:00"}, {5940, "99:00"}, {5999, "99:59"},
        {6000, "00:00"}, {32767, "46:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(scoreTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace vorendal
