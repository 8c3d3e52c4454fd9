#include "random.hpp"

#include <limits>

namespace {

std::uint32_t state = 0;

} // namespace

std::time_t currentCalendarTime() {
    return std::time(nullptr);
}

void seedRandom(CalendarClock clock) {
    state = static_cast<std::uint32_t>(clock()) & 0xFFFFu & 0xEFFFu;
}

int nextRandom() {
    state = state * 214013u + 2531011u; // unsigned, so it wraps modulo 2^32
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

std::int32_t randomNumber(std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    const double value = n * (nextRandom() / 32767.0) + 1;
    // Only n = INT32_MAX with the top draw lands past the range.
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    return value >= largest ? largest : static_cast<std::int32_t>(value);
}

bool chance(std::int16_t percent) {
    return randomNumber(100) < percent;
}
