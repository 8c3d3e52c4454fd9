// Code page 437, the character set of the PC text screen.
#pragma once

// The code page 437 byte that shows this character, or -1 when it has none.
// Only the printable range (32 to 255) is mapped; control characters have
// no form here.
int cp437FromUnicode(char32_t character);
