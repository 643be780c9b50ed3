// The local time of day, as the window layers give it to the game.
#pragma once

#include <chrono>
#include <ctime>

namespace platform {

// Seconds since local midnight, with the fraction of the second.
inline double localSecondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    const auto whole = std::chrono::system_clock::from_time_t(t);
    const double fraction = std::chrono::duration<double>(now - whole).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace platform
