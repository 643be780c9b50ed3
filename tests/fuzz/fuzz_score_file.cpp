// VORENDAL.HIS read from any bytes: every record reads as a result or as
// none, and a record changed leaves every other byte as it was and never
// makes the file shorter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/score_file.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vorendal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (int board = 1; board <= 30; ++board)
        for (int s = 0; s < kScoreCategories; ++s) {
            const HighScoreRecord r = scoreRecordIn(file, board, s);
            FUZZ_CHECK(r.moveCount >= 0 && r.moveCount <= kMaxScoreMoves);
            FUZZ_CHECK(r.moveCount == 0 || r.time >= 0);
            FUZZ_CHECK(r.name.size() == static_cast<size_t>(kScoreNameLength));
        }
    // Any cut of the bytes decodes too.
    for (size_t n = 0; n <= kScoreRecordSize && n <= size; ++n)
        FUZZ_CHECK(decodeScoreRecord(file.substr(0, n)).name.size() == static_cast<size_t>(kScoreNameLength));

    // One record replaced: which one, and by what, comes from the bytes.
    const int board = 1 + static_cast<int>(size > 0 ? data[0] % 30 : 0);
    const int category = static_cast<int>(size > 1 ? data[1] % kScoreCategories : 0);
    const HighScoreRecord r = decodeScoreRecord(file.substr(size > 2 ? 2 : size));
    const std::string after = withScoreRecord(file, board, category, r);
    const size_t at = scoreRecordOffset(board, category);
    FUZZ_CHECK(after.size() >= size);
    FUZZ_CHECK(after.size() >= at + kScoreRecordSize);
    FUZZ_CHECK(after.size() == size || after.size() == at + kScoreRecordSize);
    for (size_t i = 0; i < after.size(); ++i) {
        if (i >= at && i < at + kScoreRecordSize) continue;
        FUZZ_CHECK(after[i] == (i < size ? file[i] : '\0'));
    }
    FUZZ_CHECK(scoreRecordIn(after, board, category) == r);
    return 0;
}
