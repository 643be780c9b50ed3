// Integer division that rounds towards minus infinity, as the screen's
// grids need: a pixel left of or above a grid's origin lands in column or
// row -1, not 0.
#pragma once

namespace vorendal {

constexpr int floorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace vorendal
