#include "terminfo.hpp"

#include "cp437.hpp"
#include "padding.hpp"
#include "platform/platform.hpp"

#include <algorithm>
#include <curses.h>

namespace terminal::terminfo {

namespace {

using platform::screenColumns;

// [n] for n from 0 to last, the capability with n put in; index 0 stays
// empty, as no move or line operation by 0 is ever sent.
std::vector<std::string> byCount(const char* name, int last) {
    std::vector<std::string> strings(static_cast<size_t>(last) + 1);
    for (int n = 1; n <= last; ++n)
        strings[static_cast<size_t>(n)] = capability(name, n);
    return strings;
}

// [place] for 1-based places, from a capability that counts from 0.
std::vector<std::string> byPlace(const char* name, int last) {
    std::vector<std::string> strings(static_cast<size_t>(last) + 1);
    for (int place = 1; place <= last; ++place)
        strings[static_cast<size_t>(place)] = capability(name, place - 1);
    return strings;
}

} // namespace

// Only names of string capabilities are asked for, so an absent one is null.
std::string capability(const char* name) {
    return withPadding(tigetstr(name));
}

std::string capability(const char* name, int parameter) {
    const char* format = tigetstr(name);
    return format == nullptr ? std::string() : withPadding(tiparm(format, parameter));
}

std::string capability(const char* name, int first, int second) {
    const char* format = tigetstr(name);
    return format == nullptr ? std::string() : withPadding(tiparm(format, first, second));
}

Controls loadControls(int rows, int columns, bool utf8) {
    Controls c;
    c.rows = rows;
    c.columns = columns;
    c.screenRows = std::clamp(rows, platform::minScreenRows, platform::maxScreenRows);
    const int screenRows = c.screenRows;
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

    c.moveTo.assign(screenRows + 1, std::vector<std::string>(screenColumns + 1));
    for (int row = 1; row <= screenRows; ++row)
        for (int col = 1; col <= screenColumns; ++col)
            c.moveTo[static_cast<size_t>(row)][static_cast<size_t>(col)] =
                capability("cup", row - 1, col - 1);
    c.toColumn = byPlace("hpa", screenColumns);
    c.toRow = byPlace("vpa", screenRows);
    // Moves right reach one past the screen: a wider terminal leaves the
    // cursor in column 81.
    c.rightBy = byCount("cuf", screenColumns);
    c.leftBy = byCount("cub", screenColumns);
    c.downBy = byCount("cud", screenRows - 1);
    c.upBy = byCount("cuu", screenRows - 1);
    c.deleteLines = byCount("dl", screenRows - 1);
    c.insertLines = byCount("il", screenRows - 1);
    c.scrollForwardBy = byCount("indn", screenRows - 1);
    c.scrollReverseBy = byCount("rin", screenRows - 1);
    c.scrollRegion.assign(screenRows + 1, std::vector<std::string>(screenRows + 1));
    for (int top = 1; top <= screenRows; ++top)
        for (int bottom = top + 1; bottom <= screenRows; ++bottom)
            c.scrollRegion[static_cast<size_t>(top)][static_cast<size_t>(bottom)] =
                capability("csr", top - 1, bottom - 1);
    c.wholeRegion = capability("csr", 0, rows - 1);

    c.colours = std::max(tigetnum("colors"), 0);
    c.resetColours = capability("sgr0");
    c.blink = capability("blink");
    c.bold = capability("bold");
    for (int colour = 0; colour < 16 && colour < c.colours; ++colour)
        c.foreground[static_cast<size_t>(colour)] = capability("setaf", colour);
    for (int colour = 0; colour < 8 && colour < c.colours; ++colour)
        c.background[static_cast<size_t>(colour)] = capability("setab", colour);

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
