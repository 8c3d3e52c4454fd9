// Code page 437, the PC's character set, in Unicode: every byte's glyph (the
// control range 0x01-0x1F and 0x7F included, since the PC draws those as
// symbols), a plain ASCII stand-in for terminals without UTF-8, the way back
// from a typed or written character, and UTF-8 both ways. The terminal
// draws with it, and the build tools read UTF-8 sources with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

char32_t toUnicode(uint8_t byte);

// A printable ASCII character that looks most like the glyph.
char toAscii(uint8_t byte);

// The byte whose glyph this is, or -1 when code page 437 has none.
int fromUnicode(char32_t glyph);

std::string utf8(char32_t glyph);

struct Utf8Char {
    char32_t value;
    size_t length; // bytes taken; 1 for an invalid sequence
    bool valid;
};

// One UTF-8 sequence at text[at]; overlong forms, surrogates and values past
// U+10FFFF are invalid.
Utf8Char decodeUtf8(std::string_view text, size_t at);

} // namespace cp437
