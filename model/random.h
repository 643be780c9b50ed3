// Uniform reals in [0, 1), seeded from the time of day.
#pragma once

#include <random>

namespace vorendal {

struct Random {
    std::mt19937 engine{1};
};

void seedRandom(Random& r, double timeOfDay);
double nextReal(Random& r);

}  // namespace vorendal
