// Code page 437 as Unicode, so that art sources can be drawn in UTF-8.
#pragma once

#include <cstdint>
#include <string>

// The Unicode glyph of each byte, the control range and 0x7F drawn as the
// PC draws them. Byte 0 has no glyph of its own (0).
extern const char32_t cp437Glyphs[256];

// The byte whose glyph this is, or -1 when code page 437 has none.
int cp437FromGlyph(char32_t glyph);

void appendUtf8(std::string& out, char32_t glyph);

// Splits UTF-8 text into code points; false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::u32string& glyphs);
