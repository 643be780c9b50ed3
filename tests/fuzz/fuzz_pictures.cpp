// VORENDAL.PIC read from any bytes: a file refused leaves the pictures
// untouched, one taken in holds its numbers, and written out again as
// numbers reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/pictures.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vorendal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PictureWords words;
    words.fill(0xA5A5);
    if (!parseTilePictures(text, words)) {
        for (uint16_t w : words) FUZZ_CHECK(w == 0xA5A5);
        return 0;
    }
    for (int i = kPictureFileWords; i < kPictureWords; ++i) FUZZ_CHECK(words[i] == 0);
    std::string again;
    for (int i = 0; i < kPictureFileWords; ++i)
        again += std::to_string(static_cast<int16_t>(words[i])) + "\r\n";
    PictureWords back{};
    FUZZ_CHECK(parseTilePictures(again, back));
    FUZZ_CHECK(back == words);
    return 0;
}
