#include "colours.hpp"

namespace terminal::colours {

namespace {

// How an attribute looks on this terminal: the colours it can show, and
// the blink and bold that come with them.
struct Look {
    int fg = 0, bg = 0; // ANSI numbers; -1 when the terminal has no colours
    bool blink = false, bold = false;
};

Look lookOf(uint8_t attribute, const Controls& controls) {
    Look look;
    look.blink = (attribute & 0x80) != 0;
    if (controls.colours < 8) {
        look.fg = look.bg = -1;
        return look;
    }
    look.fg = ansiOfPc(attribute & 0x0F);
    look.bg = ansiOfPc((attribute >> 4) & 0x07);
    if (controls.colours < 16 && (look.fg & 8)) {
        look.bold = true;
        look.fg &= 7;
    }
    return look;
}

std::string colourStrings(const Look& look, const Controls& controls) {
    if (look.fg < 0)
        return {};
    return controls.foreground[static_cast<size_t>(look.fg)] +
           controls.background[static_cast<size_t>(look.bg)];
}

std::string fromReset(const Look& look, const Controls& controls) {
    std::string control = controls.resetColours;
    if (look.blink)
        control += controls.blink;
    if (look.bold)
        control += controls.bold;
    return control + colourStrings(look, controls);
}

} // namespace

int ansiOfPc(int pcColour) {
    return (pcColour & 8) | ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
}

std::string select(uint8_t attribute, const Controls& controls) {
    return fromReset(lookOf(attribute, controls), controls);
}

std::string change(int from, uint8_t to, const Controls& controls) {
    if (from == to)
        return {};
    const Look now = lookOf(to, controls);
    if (from < 0)
        return fromReset(now, controls);
    const Look was = lookOf(static_cast<uint8_t>(from), controls);
    // Blink and bold go off only with everything else.
    if ((was.blink && !now.blink) || (was.bold && !now.bold))
        return fromReset(now, controls);
    std::string part;
    if (now.blink && !was.blink)
        part += controls.blink;
    if (now.bold && !was.bold)
        part += controls.bold;
    if (now.fg != was.fg)
        part += controls.foreground[static_cast<size_t>(now.fg)];
    if (now.bg != was.bg)
        part += controls.background[static_cast<size_t>(now.bg)];
    std::string full = fromReset(now, controls);
    return part.size() < full.size() ? part : full;
}

} // namespace terminal::colours
