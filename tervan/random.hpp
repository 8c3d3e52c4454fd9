#pragma once

#include <cstdint>
#include <ctime>

// The one generator of a run: a 32-bit linear congruential state.

// Where the seed comes from; the program passes currentCalendarTime, tests a fixed time.
using CalendarClock = std::time_t (*)();

std::time_t currentCalendarTime();

// The low 16 bits of the clock's seconds: the seed of a run without /S.
std::uint16_t clockSeed(CalendarClock clock);

// The generator's starting state for a seed: the seed with bit 12 cleared.
std::uint16_t seedState(std::uint16_t seed);

// Starts the generator at seedState(seed).
void seedRandom(std::uint16_t seed);

// 0 to 32767.
int nextRandom();

// 0 without drawing for n <= 0, else 1 to n + 1 from one draw.
std::int32_t randomNumber(std::int32_t n);

// Draws exactly one number whatever the percentage.
bool chance(std::int16_t percent);
