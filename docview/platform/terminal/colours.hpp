// The PC text attribute on a terminal: foreground in bits 0-3, background
// in bits 4-6, blink in bit 7. The PC numbers its colours BGR (1 blue,
// 4 red), a terminal RGB (1 red, 4 blue).
#pragma once

#include <cstdint>
#include <string>

namespace terminal::colours {

int ansiOfPc(int pcColour);

// Reads the colours of the terminal in use: 16, or 8 (bright foregrounds
// then drawn bold), or none. Needs the terminal description loaded.
void setUp();

// The control string that draws what follows in this attribute.
const std::string& controlString(uint8_t attribute);

// The control string back to the terminal's own colours.
const std::string& resetString();

} // namespace terminal::colours
