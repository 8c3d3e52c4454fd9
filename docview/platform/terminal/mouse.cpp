/*
 * Switches the terminal's mouse reports on and off, keeping what was asked for apart from what is
 * in force so that a pause can be undone.
 */
#include "mouse.hpp"

#include "display.hpp"

#include <curses.h>

namespace terminal::mouse {

namespace {

constexpr char reportsOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr char reportsOff[] = "\x1b[?1006l\x1b[?1003l";

bool wanted = false;
bool on = false;

} // namespace

bool reported() {
    const char* mouseKey = tigetstr("kmous"); // a string capability: null when absent
    return mouseKey != nullptr && *mouseKey != 0;
}

void enable() {
    wanted = true;
    resume();
}

void disable() {
    if (on)
        display::writeTerminal(reportsOff);
    // wanted stays set, so a later resume() writes the reports on again.
    on = false;
}

void resume() {
    if (wanted && !on)
        display::writeTerminal(reportsOn);
    on = wanted;
}

} // namespace terminal::mouse
