#include "display.hpp"

#include "colours.hpp"
#include "cp437.hpp"
#include "platform/platform.hpp"
#include "platform/system/write_all.hpp"
#include "terminfo.hpp"

#include <cerrno>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace terminal::display {

namespace {

using terminfo::capability;

constexpr char tooSmallNotice[] = "Please make the terminal at least 80 x 25.";
constexpr int columns = platform::screenColumns;
constexpr int rows = platform::screenRows;

// ---- The terminal's control strings ------------------------------------------

struct Controls {
    std::string enterScreen, leaveScreen, clear, hideCursor, showCursor, bell;
    const char* moveTo = nullptr;
    // Writing the bottom-right cell scrolls a terminal that wraps at once.
    bool lastCellScrolls = false;
    // Clearing fills with the current background, so a clear in light grey
    // on black leaves the blanks of that attribute drawn already.
    bool clearsInColour = false;
};

Controls controls;

// Both 1-based.
std::string moveTo(int col, int row) {
    return tiparm(controls.moveTo, row - 1, col - 1);
}

// ---- State -------------------------------------------------------------------

bool utf8 = false;
termios userModes{};
int terminalRows = rows, terminalColumns = columns;

// What the terminal shows, to send only what changed.
uint8_t shown[platform::screenCells * 2];
bool shownValid = false;
bool noticeShown = false;
int cursorState = -1; // -1 unknown, 0 hidden, 1 shown
int shownCursorCol = 0, shownCursorRow = 0;
// Where the terminal's own cursor and colours are after our last output;
// 0 and -1 when not known.
int penCol = 0, penRow = 0;
int penAttribute = -1;
bool terminalWriteFailed = false;

std::string glyphOf(uint8_t byte) {
    return utf8 ? cp437::utf8(cp437::toUnicode(byte)) : std::string(1, cp437::toAscii(byte));
}

bool blank(uint8_t byte) {
    return byte == ' ' || byte == 0 || byte == 0xFF;
}

void forgetTerminalState() {
    shownValid = false;
    noticeShown = false;
    cursorState = -1;
    penCol = penRow = 0;
    penAttribute = -1;
}

void takeModes() {
    termios modes = userModes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN); // keys one at a time, unseen
    modes.c_iflag &=
        ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR); // Ctrl-S, Enter 13
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    (void)tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void setCursorVisible(std::string& frame, bool visible) {
    const int state = visible ? 1 : 0;
    if (state != cursorState)
        frame += visible ? controls.showCursor : controls.hideCursor;
    cursorState = state;
}

void drawNotice() {
    std::string frame = colours::resetString() + controls.clear + tooSmallNotice;
    penAttribute = -1;
    setCursorVisible(frame, false);
    writeTerminal(frame);
    noticeShown = true;
    shownValid = false;
}

} // namespace

void open() {
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    controls.enterScreen = capability("smcup");
    controls.leaveScreen = capability("rmcup");
    controls.clear = capability("clear");
    controls.hideCursor = capability("civis");
    controls.showCursor = capability("cnorm");
    controls.bell = capability("bel");
    controls.moveTo = tigetstr("cup");
    controls.lastCellScrolls = tigetflag("am") == 1 && tigetflag("xenl") != 1;
    controls.clearsInColour = tigetflag("bce") == 1;
    colours::setUp();
    (void)tcgetattr(STDIN_FILENO, &userModes);
    takeModes();
    writeTerminal(controls.enterScreen);
    resized();
}

void close() {
    writeTerminal(colours::resetString() + controls.showCursor + controls.leaveScreen);
    (void)tcsetattr(STDIN_FILENO, TCSANOW, &userModes);
}

void reopen() {
    takeModes();
    writeTerminal(controls.enterScreen);
    resized();
}

void show(const uint8_t* cells, int cursorCol, int cursorRow, bool cursorVisible) {
    if (terminalRows < rows || terminalColumns < columns) {
        if (!noticeShown)
            drawNotice();
        return;
    }
    std::string frame;
    if (!shownValid) {
        constexpr uint8_t clearAttribute = 0x07;
        frame += colours::controlString(clearAttribute) + controls.clear;
        penAttribute = clearAttribute;
        penCol = penRow = 1;
        if (controls.clearsInColour) {
            for (int i = 0; i < platform::screenCells; ++i) {
                shown[2 * i] = ' ';
                shown[2 * i + 1] = clearAttribute;
            }
            shownValid = true;
        }
    }
    const bool lastCellScrolls =
        controls.lastCellScrolls && terminalRows == rows && terminalColumns == columns;
    for (int i = 0; i < platform::screenCells; ++i) {
        const uint8_t byte = cells[2 * i], attribute = cells[2 * i + 1];
        if (shownValid && shown[2 * i] == byte && shown[2 * i + 1] == attribute)
            continue;
        if (lastCellScrolls && i == platform::screenCells - 1)
            continue;
        const int col = 1 + i % columns, row = 1 + i / columns;
        if (col != penCol || row != penRow)
            frame += moveTo(col, row);
        if (attribute != penAttribute)
            frame += colours::controlString(attribute);
        frame += glyphOf(byte);
        penAttribute = attribute;
        penRow = row;
        penCol = col == columns ? 0 : col + 1; // past the last column: not known
        shown[2 * i] = byte;
        shown[2 * i + 1] = attribute;
    }
    shownValid = true;
    setCursorVisible(frame, cursorVisible);
    if (cursorVisible &&
        (!frame.empty() || cursorCol != shownCursorCol || cursorRow != shownCursorRow)) {
        frame += moveTo(cursorCol, cursorRow);
        penCol = cursorCol;
        penRow = cursorRow;
        shownCursorCol = cursorCol;
        shownCursorRow = cursorRow;
    }
    writeTerminal(frame);
}

void resized() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        terminalRows = size.ws_row;
        terminalColumns = size.ws_col;
    }
    forgetTerminalState();
}

void bell() {
    writeTerminal(controls.bell.empty() ? std::string("\a") : controls.bell);
}

void writeTerminal(std::string_view bytes) {
    if (!io::writeAll(STDOUT_FILENO, bytes.data(), bytes.size()))
        terminalWriteFailed = true;
}

bool writeFailed() {
    return terminalWriteFailed;
}

bool showsNotice() {
    return noticeShown;
}

void printKeptRows(const uint8_t* cells) {
    auto at = [cells](int col, int row) { return cells + 2 * ((row - 1) * columns + (col - 1)); };
    auto lastNonBlank = [&](int row) {
        int col = columns;
        while (col > 0 && blank(at(col, row)[0]))
            --col;
        return col;
    };
    int lastRow = rows;
    while (lastRow > 0 && lastNonBlank(lastRow) == 0)
        --lastRow;
    std::string text;
    for (int row = 1; row <= lastRow; ++row) {
        int attribute = -1;
        for (int col = 1; col <= lastNonBlank(row); ++col) {
            if (at(col, row)[1] != attribute) {
                attribute = at(col, row)[1];
                text += colours::controlString(static_cast<uint8_t>(attribute));
            }
            text += glyphOf(at(col, row)[0]);
        }
        if (attribute >= 0)
            text += colours::resetString();
        text += '\n';
    }
    writeTerminal(text);
}

} // namespace terminal::display
