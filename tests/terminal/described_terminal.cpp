/*
 * Loads a terminal type's description and builds controls from it, throwing if loading fails.
 */
#include "described_terminal.hpp"

#include "platform/terminal/terminfo.hpp"

#include <stdexcept>
#include <string>

namespace terminal {

Controls describedTerminal(const char* type, int height, int width, bool margins) {
    if (!terminfo::load(type))
        throw std::runtime_error(std::string("no terminal description for ") + type);
    // Takes no type, so the load above must come first.
    return terminfo::loadControls(height, width, true, margins);
}

} // namespace terminal
