#include "platform/terminal/colours.hpp"

#include <string_view>

namespace terminal::colours {

namespace {

// How an attribute looks on this terminal: the colours it can show, and
// the blink and bold that come with them.
struct Look {
    int fg = 0, bg = 0; // ANSI numbers; -1 when the terminal has no colours
    bool blink = false, bold = false;
};

Look lookOf(int attribute, const Controls& controls) {
    Look look;
    look.blink = (attribute & 0x80) != 0;
    if (controls.colours < 8) {
        look.fg = look.bg = -1;
        return look;
    }
    look.fg = ansiOfPc(attribute & 0x0F);
    look.bg = ansiOfPc((attribute >> 4) & 0x07) | ((attribute & brightBackground) ? 8 : 0);
    if (controls.colours < 16 && (look.fg & 8)) {
        look.bold = true;
        look.fg &= 7;
    }
    return look;
}

// The parameters of a whole select graphic rendition control (ESC [ 1 ; 33
// m gives "1;33"), or false when the control is not one.
bool sgrParameters(std::string_view control, std::string_view& parameters) {
    if (control.size() < 3 || control.substr(0, 2) != "\x1b[" || control.back() != 'm')
        return false;
    parameters = control.substr(2, control.size() - 3);
    return parameters.find_first_not_of("0123456789;") == std::string_view::npos;
}

// Appends a control; one that sets colours or attributes right after
// another joins it (ESC [ 30 m ESC [ 47 m becomes ESC [ 30 ; 47 m).
void appendJoined(std::string& to, const std::string& control) {
    std::string_view added, before;
    const size_t last = to.rfind('\x1b');
    if (last != std::string::npos && sgrParameters(control, added) &&
        sgrParameters(std::string_view(to).substr(last), before)) {
        to.pop_back();
        // An empty parameter is 0, the reset, which is then written out.
        to += before.empty() ? "0;" : ";";
        to += added;
        to += 'm';
        return;
    }
    to += control;
}

// What turns the look on where nothing is (after a reset), after `control`.
std::string onTop(std::string control, const Look& look, const Controls& controls) {
    if (look.blink)
        appendJoined(control, controls.blink);
    if (look.bold)
        appendJoined(control, controls.bold);
    if (look.fg >= 0) {
        appendJoined(control, controls.foreground[static_cast<size_t>(look.fg)]);
        appendJoined(control, controls.background[static_cast<size_t>(look.bg)]);
    }
    return control;
}

std::string fromReset(const Look& look, const Controls& controls) {
    return onTop(controls.resetColours, look, controls);
}

} // namespace

int ansiOfPc(int pcColour) {
    return (pcColour & 8) | ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
}

std::string select(int attribute, const Controls& controls) {
    return fromReset(lookOf(attribute, controls), controls);
}

namespace {

std::string changeOf(int from, int to, const Controls& controls) {
    const Look now = lookOf(to, controls);
    if (from == terminalColours)
        return onTop({}, now, controls);
    if (from < 0)
        return fromReset(now, controls);
    const Look was = lookOf(from, controls);
    // Blink and bold go off only with everything else.
    if ((was.blink && !now.blink) || (was.bold && !now.bold))
        return fromReset(now, controls);
    std::string part;
    if (now.blink && !was.blink)
        appendJoined(part, controls.blink);
    if (now.bold && !was.bold)
        appendJoined(part, controls.bold);
    if (now.fg != was.fg)
        appendJoined(part, controls.foreground[static_cast<size_t>(now.fg)]);
    if (now.bg != was.bg)
        appendJoined(part, controls.background[static_cast<size_t>(now.bg)]);
    std::string full = fromReset(now, controls);
    return part.size() < full.size() ? part : full;
}

} // namespace

const std::string& workOutChange(int from, int to, const Controls& controls) {
    return keep(controls.colourChanges, static_cast<size_t>(from) + 1, static_cast<size_t>(to),
                changeOf(from, to, controls));
}

} // namespace terminal::colours
