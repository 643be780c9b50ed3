// Division rounding towards minus infinity.
#include <gtest/gtest.h>

#include "model/floor_div.h"

namespace vorendal {
namespace {

// Checks floorDiv where C++ division, which rounds towards zero, gives another result: -37 / 36 is
// -1 in C++ but -2 here, while exact quotients such as -36 / 36 agree.
TEST(FloorDiv, RoundsTowardsMinusInfinity) {
    struct Case {
        int a, b, q;
    };
    const Case cases[] = {
        {0, 36, 0},   {35, 36, 0},   {36, 36, 1},  {-1, 36, -1}, {-36, 36, -1},
        {-37, 36, -2}, {7, 2, 3},    {-7, 2, -4},  {-6, 2, -3},  {7, -2, -4},
        {-7, -2, 3},  {-8, -2, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(floorDiv(c.a, c.b), c.q) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace vorendal
