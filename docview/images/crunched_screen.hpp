// CrunchedScreen: a run-length coded 80-column screen image.
#pragma once

#include <cstdint>

// Draws the image into the screen's cell buffer starting at destination (a
// cell of platform::screenBuffer()). Cells past the end of the screen are
// dropped; a run cut off by the end of the image draws nothing.
void decodeCrunchedScreen(const uint8_t* image, uint8_t* destination, uint16_t length);
