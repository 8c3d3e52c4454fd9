#pragma once

#include <cstdint>
#include <ctime>

// The one generator of a run: a 32-bit linear congruential state.

// Where the seed comes from; the program passes currentCalendarTime, tests a fixed time.
using CalendarClock = std::time_t (*)();

std::time_t currentCalendarTime();

// Seeds from the low 16 bits of the calendar time with bit 12 cleared.
void seedRandom(CalendarClock clock = currentCalendarTime);

// 0 to 32767.
int nextRandom();

// 0 without drawing for n <= 0, else 1 to n + 1 from one draw.
std::int32_t randomNumber(std::int32_t n);

// Draws exactly one number whatever the percentage.
bool chance(std::int16_t percent);
