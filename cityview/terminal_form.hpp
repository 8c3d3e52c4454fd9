#pragma once

#include "picture.hpp"

#include <string>

// The picture on a terminal: each character is an upper half block whose
// foreground is the upper cell and whose background the lower one.

enum class ColourDepth { direct, palette256, ansi8 };

// 24-bit where COLORTERM says so ("truecolor" or "24bit"), else 256 colours
// where the terminal has them, else the 8 ANSI colours.
ColourDepth colourDepthFor(const char* colorterm, int terminalColours);

// The xterm palette colour (16-255) nearest to an RGB colour.
int paletteColour(Rgb colour);

// picture.rows / 2 lines of picture.columns half blocks, then the legend with
// a swatch of each terrain's colour.
std::string terminalForm(const Picture& picture, const Legend& legend, ColourDepth depth);
