// The 8 x 16 bitmap font of the text grid, code page 437 order: 16 rows a
// glyph, top row first, the most significant bit the leftmost pixel.
#pragma once

#include <cstdint>

namespace vorendal {

extern const uint8_t kFont8x16[256][16];

}  // namespace vorendal
