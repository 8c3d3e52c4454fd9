// The controls of a terminal type from the system's terminal descriptions,
// as the display loads them for its own terminal; margins: as for a
// terminal that has confirmed it does left and right margins.
#pragma once

#include "platform/terminal/controls.hpp"

namespace terminal {

Controls describedTerminal(const char* type, int height = 25, int width = 80, bool margins = false);

} // namespace terminal
