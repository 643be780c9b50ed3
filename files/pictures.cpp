/*
 * Turns the decimal numbers of the picture file into image-block words, parsed into a local array
 * first so that a bad file never hands over half a set.
 */
#include "files/pictures.h"

#include "files/file_rules.h"
#include "files/game_dirs.h"

namespace vorendal {

bool parseTilePictures(std::string_view text, PictureWords& out) {
    // Zeroed because the text fills 2,571 of the 2,581 words; the last ten stay 0.
    PictureWords words{};
    NumberReader r{text};
    for (int i = 0; i < kPictureFileWords; ++i) {
        long v = 0;
        if (!readNumber(r, v)) return false;
        words[i] = static_cast<uint16_t>(v);
    }
    out = words;
    return true;
}

std::optional<PictureWords> readTilePictures(std::string_view fileName) {
    const auto text = readWholeFile(resolveDataFile(fileName), kLargestPictureFile);
    if (!text) return std::nullopt;
    PictureWords words{};
    if (!parseTilePictures(*text, words)) return std::nullopt;
    return words;
}

}  // namespace vorendal
