#include "platform/terminal/mouse_reports.hpp"

#include "platform/terminal/display.hpp"
#include "platform/terminal/terminfo.hpp"

namespace terminal::mouse {

namespace {

constexpr char reportsOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr char reportsOff[] = "\x1b[?1006l\x1b[?1003l";

bool wanted = false;
bool on = false;

} // namespace

bool reported() {
    return !terminfo::capability("kmous").empty();
}

void enable() {
    wanted = true;
    resume();
}

// Written whenever reports were ever on: a restore that a signal cut short
// is done again on the way out.
void disable() {
    if (wanted)
        display::writeTerminal(reportsOff);
    on = false;
}

void resume() {
    if (wanted && !on)
        display::writeTerminal(reportsOn);
    on = wanted;
}

} // namespace terminal::mouse
