#pragma once

#include "screen/screen.hpp"
#include "viewer/viewer.hpp"

#include <cstdint>

// The title screen with its two options; runs the chosen one, or none after
// q or Esc.
void runStartMenu(ViewerState& viewer, SearchState& search);

// Sets the attribute of count cells from (col, row) on to makeAttr(fg, bg).
void colourBar(int16_t col, int16_t row, colour::Colour fg, colour::Colour bg, int16_t count);
