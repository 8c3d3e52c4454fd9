// Strings of the terminal's description (loaded by the start-up check).
#pragma once

#include "controls.hpp"

#include <string>

namespace terminal::terminfo {

// A string capability by its terminfo name; empty when the terminal has none.
std::string capability(const char* name);

// A string capability with one number put in, as setaf takes a colour.
std::string capability(const char* name, int parameter);

// A string capability with two numbers put in, as cup takes a row and a
// column.
std::string capability(const char* name, int first, int second);

// Everything the display draws with, for a terminal of this size, with its
// glyphs in UTF-8 or, outside UTF-8, as plain ASCII stand-ins.
Controls loadControls(int rows, int columns, bool utf8);

} // namespace terminal::terminfo
