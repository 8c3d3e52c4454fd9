// A control string as it goes to the terminal. The padding in a terminal
// description ($<5>, $<2.5*/>: milliseconds) is not text but a delay,
// which becomes pad characters at the line's speed, whatever the flow
// control, as the terminal library does for a program that draws with it
// directly.
#pragma once

#include <string>
#include <string_view>

namespace terminal::terminfo {

struct PaddingRule {
    int baud = 0;                // the line's speed in bits a second; 0: unknown
    char padCharacter = 0;       // the first byte of pad, or NUL
    bool noPadCharacter = false; // npc: only waiting would do, which a string cannot
};

std::string withPadding(std::string_view control, const PaddingRule& rule);

} // namespace terminal::terminfo
