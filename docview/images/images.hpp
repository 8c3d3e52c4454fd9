// The two images of the program, built from their art sources.
#pragma once

#include <cstdint>

extern const uint8_t titleScreen[];
extern const uint16_t titleScreenLength;
extern const uint8_t closingScreen[];
extern const uint16_t closingScreenLength;
