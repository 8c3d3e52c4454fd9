// The PC text attribute on a terminal: foreground in bits 0-3, background
// in bits 4-6, blink in bit 7. The PC numbers its colours BGR (1 blue,
// 4 red), a terminal RGB (1 red, 4 blue).
#pragma once

#include <cstdint>
#include <string>

namespace terminal::colours {

int ansiOfPc(int pcColour);

// Sets up the colour pairs for the terminal in use: all 16 foregrounds on
// the 8 backgrounds, or on an 8-colour terminal the bright foregrounds as
// bold.
void setUp();

struct Look {
    short pair;
    unsigned long attributes; // curses attributes (blink, bold)
};

Look lookOf(uint8_t attribute);

// The terminal's control string that draws in this attribute, for text
// written after the screen has been handed back.
std::string controlString(uint8_t attribute);
// The control string back to the terminal's own colours.
std::string resetString();

} // namespace terminal::colours
