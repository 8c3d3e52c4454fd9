#pragma once

#include "picture.hpp"

#include <string>

// The picture on a terminal, in block glyphs of two colours a character.

enum class ColourDepth { direct, palette256, ansi8 };

// 24-bit where COLORTERM says so ("truecolor" or "24bit"), else 256 colours
// where the terminal has them, else the 8 ANSI colours.
ColourDepth colourDepthFor(const char* colorterm, int terminalColours);

// The xterm palette colour (16-255) nearest to an RGB colour.
int paletteColour(Rgb colour);

// The one of the 8 ANSI colours (0-7, as the PC's VGA shows them) nearest to
// an RGB colour.
int ansiColour(Rgb colour);

// How many map cells a character stands for.
enum class Scale {
    full, // 1 x 2 (upper and lower half): 120 characters by 50 lines
    half, // 2 x 4, a quadrant for 1 x 2: 60 characters by 25 lines
};

// The lines of the picture, then the legend with a swatch of each terrain's
// colour as the picture shows it.
std::string terminalForm(const Picture& picture, const Legend& legend, ColourDepth depth,
                         Scale scale);
