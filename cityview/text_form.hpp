#pragma once

#include "picture.hpp"

#include <string>

// The form for scripts and diffs: one character per cell, then the legend.

// "f forest         1234  10.3%": a terrain's symbol, name, count and share of the map.
std::string legendLine(Terrain terrain, int count);

// "  changed        1234  10.3%": the total of a comparison.
std::string changedLine(int count);

// One line of picture.columns characters per row (a blank for a dimmed
// cell), an empty line, then the legend's lines.
std::string textForm(const Picture& picture, const Legend& legend);
