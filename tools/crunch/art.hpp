// Art sources: an 80 x 25 screen drawn as a text plane with a parallel
// attribute plane.
//
//   # comment lines and blank lines are allowed outside the planes
//   @legend
//   W 0F  white on black      one character per attribute, in hex
//   @text
//   ...25 lines of UTF-8 text, code page 437 glyphs as Unicode...
//   @attr
//   ...25 lines, one legend character per cell...
//
// In the attribute plane "." (or nothing, past the end of a line) marks a
// cell the image leaves untouched; the text plane must be blank there. A
// text line shorter than its attribute line has blanks at its end.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

constexpr int artColumns = 80;
constexpr int artRows = 25;

struct ArtCell {
    bool touched = false;
    uint8_t ch = 0;
    uint8_t attr = 0;
};

using ArtScreen = std::array<ArtCell, artColumns * artRows>;

// What is wrong with a source, with its line number.
struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

ArtScreen parseArt(const std::string& source);
