#include "colours.hpp"

#include "terminfo.hpp"

#include <array>
#include <curses.h>

namespace terminal::colours {

namespace {

using terminfo::capability;

std::array<std::string, 256> controls;
std::string reset;

// Every attribute starts from the reset, so no blink or bold is left over.
std::string makeControl(uint8_t attribute, int colours) {
    std::string control = reset;
    if (attribute & 0x80)
        control += capability("blink");
    if (colours < 8)
        return control;
    int fg = ansiOfPc(attribute & 0x0F);
    if (colours < 16 && (fg & 8)) {
        control += capability("bold");
        fg &= 7;
    }
    control += capability("setaf", fg);
    control += capability("setab", ansiOfPc((attribute >> 4) & 0x07));
    return control;
}

} // namespace

int ansiOfPc(int pcColour) {
    return (pcColour & 8) | ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
}

void setUp() {
    reset = capability("sgr0");
    const int colours = tigetnum("colors");
    for (int attribute = 0; attribute < 256; ++attribute)
        controls[static_cast<size_t>(attribute)] =
            makeControl(static_cast<uint8_t>(attribute), colours);
}

const std::string& controlString(uint8_t attribute) {
    return controls[attribute];
}

const std::string& resetString() {
    return reset;
}

} // namespace terminal::colours
