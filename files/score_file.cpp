/*
 * Stores best results as fixed-size records inside one file image held in a string. Loading reads
 * the whole file and decodes one slice; storing reads it, replaces records in the string and
 * writes it back in one go. A missing file counts as an empty image, but an unreadable one stops
 * both, so that a store never replaces results it could not read.
 */
#include "files/score_file.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "files/file_rules.h"

namespace vorendal {

namespace {

// The bytes 2C 01 give 44 + 256 = 300, and FF FF gives -1. Going through unsigned char keeps a
// byte above 7F from spreading its sign into the high half.
int16_t wordAt(std::string_view bytes, size_t at) {
    auto byte = [&](size_t i) -> unsigned {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
    };
    return static_cast<int16_t>(static_cast<uint16_t>(byte(at) | (byte(at + 1) << 8)));
}

// Only the low 16 bits are kept: 40000 would be stored as -25536, which decodes as no result, so
// callers must stay within 32,767.
void putWord(std::string& out, int value) {
    const auto w = static_cast<uint16_t>(static_cast<int16_t>(value));
    out += static_cast<char>(w & 0xff);
    out += static_cast<char>(w >> 8);
}

}  // namespace

bool isScoreRecord(int board, int category) {
    return board >= 1 && board <= 30 && category >= 0 && category < kScoreCategories;
}

int scoreRecordNumber(int board, int category) { return 12 * board + category; }

// Board 1, category 0 is record 12 at byte 374; board 30, category 11 is record 371 at byte
// 12,580, whose end is the full file size of 12,614. A record number below 1 would wrap round to a
// huge offset, hence isScoreRecord first.
size_t scoreRecordOffset(int board, int category) {
    return static_cast<size_t>(kScoreRecordSize) *
           static_cast<size_t>(scoreRecordNumber(board, category) - 1);
}

std::string encodeScoreRecord(const HighScoreRecord& r) {
    std::string out;
    out.reserve(kScoreRecordSize);
    putWord(out, r.moveCount);
    putWord(out, r.time);
    std::string name = r.name.substr(0, kScoreNameLength);
    name.resize(kScoreNameLength, ' ');
    return out + name;
}

HighScoreRecord decodeScoreRecord(std::string_view bytes) {
    HighScoreRecord r;
    r.moveCount = wordAt(bytes, 0);
    r.time = wordAt(bytes, 2);
    for (size_t i = 4; i < kScoreRecordSize; ++i) r.name += i < bytes.size() ? bytes[i] : '\0';
    if (r.moveCount < 0 || r.time < 0) r.moveCount = 0;
    return r;
}

HighScoreRecord scoreRecordIn(std::string_view file, int board, int category) {
    const size_t at = scoreRecordOffset(board, category);
    // substr throws for a start past the end, so a short file is caught here and reads as an empty
    // record.
    if (at >= file.size()) return decodeScoreRecord({});
    return decodeScoreRecord(file.substr(at, kScoreRecordSize));
}

std::string withScoreRecord(std::string_view file, int board, int category,
                            const HighScoreRecord& r) {
    const size_t at = scoreRecordOffset(board, category);
    std::string out(file);
    if (out.size() < at + kScoreRecordSize) out.resize(at + kScoreRecordSize, '\0');
    out.replace(at, kScoreRecordSize, encodeScoreRecord(r));
    return out;
}

std::optional<std::string> readScoreFile() {
    namespace fs = std::filesystem;
    const std::string path = resolveName(kScoreFile);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Tested before `ec`, because a missing file may set an error code as well.
    if (st.type() == fs::file_type::not_found) return std::string();
    if (ec || st.type() != fs::file_type::regular) return std::nullopt;
    return readWholeFile(path, kLargestScoreFile);
}

std::optional<HighScoreRecord> loadScoreRecord(int board, int category) {
    if (!isScoreRecord(board, category)) return HighScoreRecord{};
    const auto file = readScoreFile();
    if (!file) return std::nullopt;
    return scoreRecordIn(*file, board, category);
}

bool storeScoreRecords(int board, int firstCategory, int lastCategory, const HighScoreRecord& r) {
    if (!isScoreRecord(board, firstCategory) || !isScoreRecord(board, lastCategory)) return false;
    const auto file = readScoreFile();
    if (!file) return false;
    std::string content = *file;
    // All categories change in memory first, so a single write stores them together or not at all.
    for (int s = firstCategory; s <= lastCategory; ++s)
        content = withScoreRecord(content, board, s, r);
    return writeFileSafely(kScoreFile, content);
}

}  // namespace vorendal
