// The terminal's description, read once at start, and the controls the
// display draws with, taken from it.
#pragma once

#include "platform/terminal/controls.hpp"

#include <string>

namespace terminal::terminfo {

// Reads the description of a terminal type (TERM's value) and keeps it for
// what follows; false when there is none, or only a generic one, which
// says too little to draw with.
bool load(const char* type);

// A string capability by its terminfo name, with its padding done; empty
// when the terminal has none.
std::string capability(const char* name);

// Everything the display draws with, for a terminal of this size, with its
// glyphs in UTF-8 or, outside UTF-8, as plain ASCII stand-ins; left and
// right margins only where the terminal has confirmed it does them.
Controls loadControls(int rows, int columns, bool utf8, bool marginsConfirmed);

} // namespace terminal::terminfo
