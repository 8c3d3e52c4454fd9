#include "platform/terminal/terminfo.hpp"

#include "platform/cp437.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/padding.hpp"

#include <algorithm>
#include <curses.h>

namespace terminal::terminfo {

namespace {

// A control that takes numbers, read once. Padding done as NUL pad
// characters cannot stay in a format, which ends at the first NUL: such
// terminals lose the padding of these controls.
Numbered numbered(const char* name, bool places) {
    Numbered control{capability(name), places};
    control.format.resize(std::min(control.format.size(), control.format.find('\0')));
    return control;
}

} // namespace

// Only names of string capabilities are asked for, so an absent one is null.
std::string capability(const char* name) {
    return withPadding(tigetstr(name));
}

Controls loadControls(int rows, int columns, bool utf8, bool marginsConfirmed) {
    Controls c;
    c.rows = rows;
    c.columns = columns;
    c.screenRows = std::clamp(rows, platform::minScreenRows, platform::maxScreenRows);
    c.enterScreen = capability("smcup");
    c.leaveScreen = capability("rmcup");
    c.hideCursor = capability("civis");
    c.showCursor = capability("cnorm");
    c.bell = capability("bel");
    c.clear = capability("clear");
    c.eraseToEnd = capability("el");
    c.carriageReturn = capability("cr");
    c.home = capability("home");
    c.down = capability("cud1");
    c.up = capability("cuu1");
    c.right = capability("cuf1");
    c.left = capability("cub1");
    c.deleteLine = capability("dl1");
    c.insertLine = capability("il1");
    c.scrollForward = capability("ind");
    c.scrollReverse = capability("ri");
    c.saveCursor = capability("sc");
    c.restoreCursor = capability("rc");

    c.moveTo = numbered("cup", true);
    c.toColumn = numbered("hpa", true);
    c.toRow = numbered("vpa", true);
    c.scrollRegion = numbered("csr", true);
    c.rightBy = numbered("cuf", false);
    c.leftBy = numbered("cub", false);
    c.downBy = numbered("cud", false);
    c.upBy = numbered("cuu", false);
    c.deleteLines = numbered("dl", false);
    c.insertLines = numbered("il", false);
    c.scrollForwardBy = numbered("indn", false);
    c.scrollReverseBy = numbered("rin", false);
    c.eraseCharacters = numbered("ech", false);
    c.wholeRegion = formatted(c.scrollRegion, 1, rows);
    if (marginsConfirmed) {
        c.leftRightMargins = numbered("smglr", true);
        c.marginsOff = capability("mgc");
    }

    c.colours = std::max(tigetnum("colors"), 0);
    c.resetColours = capability("sgr0");
    c.blink = capability("blink");
    c.bold = capability("bold");
    const Numbered setaf = numbered("setaf", false), setab = numbered("setab", false);
    for (int colour = 0; colour < 16 && colour < c.colours; ++colour)
        c.foreground[static_cast<size_t>(colour)] = formatted(setaf, colour);
    for (int colour = 0; colour < 16 && colour < c.colours; ++colour)
        c.background[static_cast<size_t>(colour)] = formatted(setab, colour);

    c.autoMargin = tigetflag("am") == 1;
    c.lateWrap = tigetflag("xenl") == 1;
    c.erasesInColour = tigetflag("bce") == 1;
    c.keepsBelow = tigetflag("db") == 1;
    c.keepsAbove = tigetflag("da") == 1;

    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<uint8_t>(byte);
        c.glyphs[b] = utf8 ? cp437::utf8(cp437::toUnicode(b)) : std::string(1, cp437::toAscii(b));
    }
    return c;
}

} // namespace terminal::terminfo
