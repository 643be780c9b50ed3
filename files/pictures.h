// VORENDAL.PIC: the tile pictures and the two emblem pictures, as
// decimal numbers of image-block words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorendal {

constexpr int kPictureWords = 2581;  // ten pictures; the file gives 2,571
constexpr int kPictureFileWords = 2571;
constexpr int kPictureStride = 258;  // words of one 32 x 32 picture
constexpr int kSecondEmblemWord = 2322;
constexpr const char* kPictureFile = "VORENDAL.PIC";
// 2,571 numbers of at most 9 bytes each with their line ends are 23 KB.
constexpr size_t kLargestPictureFile = 64 * 1024;

using PictureWords = std::array<uint16_t, kPictureWords>;

// The first 2,571 numbers of the text; false (and `out` untouched) when
// there are fewer or one is not a number in 16 bits.
bool parseTilePictures(std::string_view text, PictureWords& out);

// Reads and checks the whole file; nothing when it cannot, and for one
// that is no regular file or larger than the pictures can be.
std::optional<PictureWords> readTilePictures(std::string_view fileName = kPictureFile);

}  // namespace vorendal
