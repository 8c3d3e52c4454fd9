// The two full-screen images are as tall as the PC's screen, 25 rows. On a
// taller screen they stand in the middle, with blank rows above and below
// (an odd row goes below); on a 24-row screen their last row, which holds
// only background, is left off.
#pragma once

#include <cstdint>

// The screen row of the images' first row.
int16_t imageTop();

// Draws the image with its first row on imageTop(). What lies around it is
// the caller's to clear.
void drawCentredImage(const uint8_t* image, uint16_t length);
