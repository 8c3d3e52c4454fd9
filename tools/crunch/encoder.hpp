// Turns a screen into the byte code of a CrunchedScreen.
#pragma once

#include "art.hpp"

#include <cstdint>
#include <vector>

// The image of a screen in the form all our images share: it starts with
// white on black (15, 16), holds one row code per screen row and ends with
// foreground 0. Untouched cells are left alone, which the byte code allows
// only at the end of a row; a screen with an untouched cell before a
// touched one in the same row is refused (std::invalid_argument).
std::vector<uint8_t> crunchScreen(const ArtScreen& screen);
