/*
 * Keeps one generator state for the whole process: seedRandom sets it and each draw advances it,
 * so the same seed followed by the same calls repeats the same numbers.
 */
#include "random.hpp"

#include <limits>

namespace {

std::uint32_t state = 0;

} // namespace

std::time_t currentCalendarTime() {
    return std::time(nullptr);
}

std::uint16_t clockSeed(CalendarClock clock) {
    return static_cast<std::uint16_t>(clock() & 0xFFFF);
}

std::uint16_t seedState(std::uint16_t seed) {
    return seed & 0xEFFFu;
}

void seedRandom(std::uint16_t seed) {
    state = seedState(seed);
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
    // The number runs from 1 to 101, so 0 and 1 percent never succeed, and 100 percent still fails
    // on 100 and 101.
    return randomNumber(100) < percent;
}
