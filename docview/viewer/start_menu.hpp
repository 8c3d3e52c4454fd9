#pragma once

#include "viewer/viewer.hpp"

#include <cstdint>

// The title screen with its two options; runs the chosen one.
void runStartMenu(ViewerState& viewer, SearchState& search);

// Sets the attribute of count cells from (col, row) on to makeAttr(fg, bg).
void colourBar(int16_t col, int16_t row, int16_t fg, int16_t bg, int16_t count);
