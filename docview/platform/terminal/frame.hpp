// One frame: from what the terminal shows, the cells and cursor it is to
// show and the terminal's controls, to the bytes that take it there and
// what it shows then. A frame sends only what changed: a band of rows that
// moved is moved by the terminal, short gaps are written through rather
// than jumped, trailing blanks are erased where the terminal erases in
// colour, and a colour change sends only what differs. No frame is longer
// than clearing the screen and drawing it whole.
#pragma once

#include "platform/terminal/controls.hpp"
#include "platform/terminal/shown.hpp"

#include <cstdint>
#include <string>

namespace terminal {

struct Wanted {
    const uint8_t* cells; // the PC screen: character and attribute of each cell
    int cursorCol, cursorRow;
    bool cursorVisible;
};

struct Frame {
    std::string bytes;
    Shown shown;
};

// Takes the shown state by value: a caller done with it moves it in.
Frame composeFrame(Shown shown, const Wanted& wanted, const Controls& controls);

// The bytes that set the terminal's scroll region and margins back to the
// whole terminal where frames left them set; the shown state has them
// whole then. For every way the terminal is handed back or drawn anew.
std::string releaseRegion(Shown& shown, const Controls& controls);

} // namespace terminal
