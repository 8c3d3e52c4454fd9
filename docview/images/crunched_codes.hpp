// The byte codes of a CrunchedScreen, shared by the decoder and by the crunch
// tool that writes the images.
#pragma once

#include <cstdint>

namespace crunched {

// 0 to 15 set the foreground colour.
constexpr uint8_t lastForeground = 15;
// backgroundBase + 0 to 7 set the background colour.
constexpr uint8_t backgroundBase = 16;
constexpr uint8_t lastBackground = 23;
// Goes on at the start of the next row.
constexpr uint8_t newRow = 24;
// Followed by count - 1: that many blanks.
constexpr uint8_t blankRun = 25;
// Followed by count - 1 and a character: that many of it.
constexpr uint8_t cellRun = 26;
// Turns the blink bit over.
constexpr uint8_t toggleBlink = 27;
// 28 to 31 do nothing; from here on a byte is one cell of that character.
constexpr uint8_t firstLiteral = 32;

// The character a blank run writes.
constexpr uint8_t blank = ' ';

} // namespace crunched
