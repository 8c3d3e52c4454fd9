// Code page 437, the PC's character set, as the terminal shows it: every
// byte's Unicode glyph (the control range 0x01-0x1F and 0x7F included,
// since the PC draws those as symbols), a plain ASCII stand-in for
// terminals without UTF-8, and the way back from a typed character.
#pragma once

#include <cstdint>
#include <string>

namespace cp437 {

char32_t toUnicode(uint8_t byte);

// A printable ASCII character that looks most like the glyph.
char toAscii(uint8_t byte);

// The byte whose glyph this is, or -1 when code page 437 has none.
int fromUnicode(char32_t glyph);

std::string utf8(char32_t glyph);

} // namespace cp437
