// The random source of game set-up.
#include "model/random.h"

#include <cmath>
#include <cstdint>

namespace vorendal {

void seedRandom(Random& r, double timeOfDay) {
    // Milliseconds since midnight.
    const long long ms = std::llround(timeOfDay * 1000.0);
    r.engine.seed(static_cast<std::mt19937::result_type>(ms));
}

double nextReal(Random& r) {
    // 53 random bits over 2^53: always below 1.
    const uint32_t a = r.engine() >> 5;  // 27 bits
    const uint32_t b = r.engine() >> 6;  // 26 bits
    return (a * 67108864.0 + b) / 9007199254740992.0;
}

}  // namespace vorendal
