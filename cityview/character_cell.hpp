#pragma once

#include "picture.hpp"

#include <array>

// One character of the terminal picture: up to four picture cells, its
// quadrants, drawn as a block glyph in two colours.

// Upper left, upper right, lower left, lower right.
using Quadrants = std::array<PictureCell, 4>;

struct CharacterCell {
    const char* glyph;      // UTF-8; a blank when the character is all background
    PictureCell foreground; // the quadrants the glyph covers
    PictureCell background; // the others
};

// The rarest look of the quadrants is the foreground, and the most common of
// the others (on a tie, the rarer) the background; a quadrant of a third or
// fourth look shows the background. A character of one look is a blank on it,
// so no glyph edge can show a seam.
CharacterCell characterFor(const Quadrants& quadrants, const LookCounts& counts);
