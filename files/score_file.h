// VORENDAL.HIS: the best result of every built-in board in each of twelve
// categories, one fixed 34-byte record each, no header. Record n lies at
// byte 34 * (n - 1); board b, category s is record 12 * b + s. Records
// never written read as zero bytes, that is as no result.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorendal {

constexpr const char* kScoreFile = "VORENDAL.HIS";
constexpr int kScoreRecordSize = 34;
constexpr int kScoreNameLength = 30;
constexpr int kScoreCategories = 12;
// Every move count the file can hold is a result: a game opened from a
// file goes on from its own count, and 104 grey tiles alone allow 311.
constexpr int kMaxScoreMoves = 32767;
constexpr int kMaxScoreTime = 5940;  // 99 minutes
// 371 records: the largest file the game itself makes.
constexpr size_t kFullScoreFileSize = 12614;
// Larger than this it is no file of the game's, and is left alone.
constexpr size_t kLargestScoreFile = 64 * 1024;

// One record. moveCount 0 means no result is recorded.
struct HighScoreRecord {
    int moveCount = 0;
    int time = 0;      // seconds
    std::string name;  // read back as all 30 characters, padding included
    friend bool operator==(const HighScoreRecord&, const HighScoreRecord&) = default;
};

// Whether board 1..30 and category 0..11 name a record of the table.
bool isScoreRecord(int board, int category);
// 12 * board + category.
int scoreRecordNumber(int board, int category);
// 34 * (record number - 1).
size_t scoreRecordOffset(int board, int category);

// The 34 bytes of a record: move count and time as 16-bit little-endian
// signed numbers, then the name cut or padded with spaces to 30.
std::string encodeScoreRecord(const HighScoreRecord& r);
// A record from its bytes; bytes beyond the view read as 0. A move count
// below 0, or a time below 0, reads as no result.
HighScoreRecord decodeScoreRecord(std::string_view bytes);

// The record of a board and category within the file's content.
HighScoreRecord scoreRecordIn(std::string_view file, int board, int category);
// The content with that record replaced: extended with zero bytes as far
// as the record needs, never shorter, every other byte as it was.
std::string withScoreRecord(std::string_view file, int board, int category,
                            const HighScoreRecord& r);

// The whole of VORENDAL.HIS; empty when there is none, nothing when it
// is there but cannot be read, is no regular file or is larger than
// kLargestScoreFile.
std::optional<std::string> readScoreFile();
// A record from the file; nothing when the file cannot be read.
std::optional<HighScoreRecord> loadScoreRecord(int board, int category);
// Replaces the records of the categories first..last of a board by
// reading the whole file and writing it anew beside itself. False, with
// the file as it was, when it cannot be read or written (a read-only
// file is never replaced).
bool storeScoreRecords(int board, int firstCategory, int lastCategory, const HighScoreRecord& r);

}  // namespace vorendal
