// Strings of the terminal's description (loaded by the start-up check).
#pragma once

#include "platform/terminal/controls.hpp"

#include <string>

namespace terminal::terminfo {

// A string capability by its terminfo name; empty when the terminal has none.
std::string capability(const char* name);

// Everything the display draws with, for a terminal of this size, with its
// glyphs in UTF-8 or, outside UTF-8, as plain ASCII stand-ins; left and
// right margins only where the terminal has confirmed it does them.
Controls loadControls(int rows, int columns, bool utf8, bool marginsConfirmed);

} // namespace terminal::terminfo
