// The PC text attribute on a terminal: foreground in bits 0-3, background
// in bits 4-6, blink in bit 7. The PC numbers its colours BGR (1 blue,
// 4 red), a terminal RGB (1 red, 4 blue). A terminal of 16 colours or more
// shows all 16 foregrounds; one of 8 draws the bright ones bold; one
// without colours shows only the blink.
#pragma once

#include "platform/terminal/controls.hpp"

#include <cstdint>
#include <string>

namespace terminal::colours {

int ansiOfPc(int pcColour);

// Attributes as drawn are PC attributes, and may also have this bit: the
// background is the bright form of its colour, as a full block drawn as a
// blank is (on a terminal of 16 colours or more).
constexpr int brightBackground = 0x100;

// A pen attribute no drawn attribute is: the terminal's own colours.
constexpr int terminalColours = 0x200;

// The control string that draws what follows in this attribute, from the
// terminal's own colours on: nothing else is left on.
std::string select(int attribute, const Controls& controls);

// The change from one attribute to another, the first time.
const std::string& workOutChange(int from, int to, const Controls& controls);

// The shorter of select and the change of only what differs from the
// current attribute (-1: not known). Each is worked out once and kept.
inline const std::string& change(int from, int to, const Controls& controls) {
    static const std::string none;
    if (from == to)
        return none;
    const std::string* kept =
        keptAt(controls.colourChanges, static_cast<size_t>(from) + 1, static_cast<size_t>(to));
    return kept != nullptr ? *kept : workOutChange(from, to, controls);
}

} // namespace terminal::colours
