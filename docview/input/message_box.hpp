#pragma once

#include "screen/screen.hpp"

#include <cstdint>

// How long the program's timed notices stay.
constexpr int16_t noticeMilliseconds = 1500;

// A one-line notice over the screen, with a bell; shown for milliseconds
// (keys typed meanwhile stay queued) or, with 0, until a key is pressed
// (that key is consumed). Column 0 centres it. The screen under it comes
// back when it goes.
void messageBox(const char* text, int16_t col, int16_t row, colour::Colour fg, colour::Colour bg,
                int16_t milliseconds);
