// Reading text back from pixels: which glyph of the game's font stands in an
// 8 x 16 text cell.
#pragma once

#include "display/font.h"

namespace vorendal::testing {

// The first code from `first` to `last` whose glyph matches the cell with
// its top left corner at (x0, y0), -1 for none; `lit(x, y)` tells whether a
// pixel is set.
template <class Lit>
int glyphAt(int x0, int y0, int first, int last, Lit lit) {
    for (int ch = first; ch <= last; ++ch) {
        bool same = true;
        for (int y = 0; y < 16 && same; ++y)
            for (int x = 0; x < 8 && same; ++x) {
                const bool set = (kFont8x16[ch][y] >> (7 - x)) & 1;
                same = set == lit(x0 + x, y0 + y);
            }
        if (same) return ch;
    }
    return -1;
}

}  // namespace vorendal::testing
