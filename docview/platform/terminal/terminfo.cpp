/*
 * Turns a terminfo description into control strings, flags and glyphs ready for drawing. load must
 * succeed first: it keeps the description and the padding rule in two variables that the later
 * lookups share. A capability name goes through a table to its index, the raw string comes from
 * the description, and its padding is done before it is handed out. loadControls gathers the
 * results into one value and can be called again for another size without reading the description
 * anew.
 */
#include "platform/terminal/terminfo.hpp"

#include "platform/cp437.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/description.hpp"
#include "platform/terminal/padding.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace terminal::terminfo {

namespace {

// The places of the capabilities docview uses in the standard order.
struct Named {
    const char* name;
    int index;
};
// A name not listed here looks just like a capability the terminal lacks: rawString gives null and
// capability an empty string. A new control needs its row here first.
constexpr Named strings[] = {
    {"bel", 1},   {"cr", 2},      {"csr", 3},     {"clear", 5},   {"el", 6},      {"hpa", 8},
    {"cup", 10},  {"cud1", 11},   {"home", 12},   {"civis", 13},  {"cub1", 14},   {"cnorm", 16},
    {"cuf1", 17}, {"cuu1", 19},   {"dl1", 22},    {"blink", 26},  {"bold", 27},   {"smcup", 28},
    {"ech", 37},  {"sgr0", 39},   {"rmcup", 40},  {"il1", 53},    {"pad", 104},   {"dl", 106},
    {"cud", 107}, {"indn", 109},  {"il", 110},    {"cub", 111},   {"cuf", 112},   {"rin", 113},
    {"cuu", 114}, {"rc", 126},    {"vpa", 127},   {"sc", 128},    {"ind", 129},   {"ri", 130},
    {"mgc", 270}, {"kmous", 355}, {"setaf", 359}, {"setab", 360}, {"smglr", 368},
};
// Flags, numbers and strings are each counted from their own start, so an index means nothing
// without its list: 13 is civis among the strings but the colour count among the numbers.
constexpr int autoMargin = 1, lateWrap = 4, genericType = 6, keepsAbove = 11, keepsBelow = 12,
              noPadCharacter = 25, erasesInColour = 28; // flags
constexpr int colours = 13;                             // numbers

// Empty until load succeeds, and empty again after a load that fails.
std::optional<Description> loaded;
PaddingRule padding;

// The line's speed in bits a second, from the terminal's settings.
int lineSpeed(int descriptor) {
    // The B constants are codes whose values the system chooses, not rates, hence the lookup. A
    // code not listed, such as B0, gives 0, as does a descriptor that is no terminal.
    constexpr struct {
        speed_t code;
        int baud;
    } speeds[] = {{B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},
                  {B150, 150},       {B200, 200},       {B300, 300},       {B600, 600},
                  {B1200, 1200},     {B1800, 1800},     {B2400, 2400},     {B4800, 4800},
                  {B9600, 9600},     {B19200, 19200},   {B38400, 38400},   {B57600, 57600},
                  {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};
    termios modes{};
    if (tcgetattr(descriptor, &modes) != 0)
        return 0;
    const speed_t code = cfgetospeed(&modes);
    for (const auto& speed : speeds)
        if (speed.code == code)
            return speed.baud;
    return 0;
}

const char* rawString(const char* name) {
    if (!loaded)
        return nullptr;
    for (const Named& s : strings)
        if (std::strcmp(s.name, name) == 0)
            return string(*loaded, s.index);
    return nullptr;
}

// A control that takes numbers, read once. Padding done as NUL pad
// characters cannot stay in a format, which ends at the first NUL: such
// terminals lose the padding of these controls.
Numbered numbered(const char* name, bool places) {
    Numbered control{capability(name), places};
    // Without a NUL, find gives npos, the largest size_t, and min keeps the whole length. A string
    // of 6 bytes whose first NUL is at 4 is cut to 4.
    control.format.resize(std::min(control.format.size(), control.format.find('\0')));
    return control;
}

} // namespace

bool load(const char* type) {
    loaded = findDescription(type != nullptr ? type : "");
    // A generic description is dropped, not just reported, so that later lookups find nothing in
    // it.
    if (loaded && flag(*loaded, genericType))
        loaded.reset();
    if (!loaded)
        return false;
    padding.baud = lineSpeed(STDOUT_FILENO);
    // Read raw, because capability would apply the very padding rule being filled in here.
    const char* pad = rawString("pad");
    padding.padCharacter = pad != nullptr ? pad[0] : '\0';
    padding.noPadCharacter = flag(*loaded, noPadCharacter);
    return true;
}

std::string capability(const char* name) {
    const char* control = rawString(name);
    return control != nullptr ? withPadding(control, padding) : std::string();
}

Controls loadControls(int rows, int columns, bool utf8, bool marginsConfirmed) {
    // Stands in when nothing is loaded, so the flag and number lookups below need no check. It is
    // static because d may refer to it.
    static const Description none;
    const Description& d = loaded ? *loaded : none;
    Controls c;
    c.rows = rows;
    c.columns = columns;
    // rows keeps the terminal's real height, while screenRows is held to the allowed range. On a
    // terminal shorter than the minimum, screenRows is therefore the greater of the two.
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

    // The second argument is true where the numbers are positions, as in cup or csr, and false
    // where they are counts or colours, as in cuf or setaf.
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
    // Built from scrollRegion, so it must follow that assignment. On 24 rows it is formatted with
    // 1 and 24.
    c.wholeRegion = formatted(c.scrollRegion, 1, rows);
    if (marginsConfirmed) {
        c.leftRightMargins = numbered("smglr", true);
        c.marginsOff = capability("mgc");
    }

    // A negative number becomes 0, and then neither colour loop below runs.
    c.colours = std::max(number(d, colours), 0);
    c.resetColours = capability("sgr0");
    c.blink = capability("blink");
    c.bold = capability("bold");
    const Numbered setaf = numbered("setaf", false), setab = numbered("setab", false);
    // With 8 colours, entries 0 to 7 are filled and the rest stay as constructed; with 256, the
    // loop still stops after 16.
    for (int colour = 0; colour < 16 && colour < c.colours; ++colour)
        c.foreground[static_cast<size_t>(colour)] = formatted(setaf, colour);
    for (int colour = 0; colour < 16 && colour < c.colours; ++colour)
        c.background[static_cast<size_t>(colour)] = formatted(setab, colour);

    c.autoMargin = flag(d, autoMargin);
    c.lateWrap = flag(d, lateWrap);
    c.erasesInColour = flag(d, erasesInColour);
    c.keepsBelow = flag(d, keepsBelow);
    c.keepsAbove = flag(d, keepsAbove);

    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<uint8_t>(byte);
        c.glyphs[b] = utf8 ? cp437::utf8(cp437::toUnicode(b)) : std::string(1, cp437::toAscii(b));
    }
    return c;
}

} // namespace terminal::terminfo
