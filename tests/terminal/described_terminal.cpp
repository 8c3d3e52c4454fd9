#include "described_terminal.hpp"

#include "platform/terminal/terminfo.hpp"

#include <curses.h>
#include <stdexcept>
#include <string>
#include <term.h>
#include <unistd.h>

namespace terminal {

Controls describedTerminal(const char* type, int height, int width, bool margins) {
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK)
        throw std::runtime_error(std::string("no terminal description for ") + type);
    Controls controls = terminfo::loadControls(height, width, true, margins);
    del_curterm(set_curterm(nullptr));
    return controls;
}

} // namespace terminal
