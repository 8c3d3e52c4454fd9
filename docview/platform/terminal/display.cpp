#include "display.hpp"

#include "colours.hpp"
#include "cp437.hpp"
#include "platform/platform.hpp"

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

constexpr char tooSmallNotice[] = "Please make the terminal at least 80 x 25.";

bool utf8 = false;
// What the terminal shows, to send only what changed.
uint8_t shown[platform::screenCells * 2];
bool shownValid = false;
bool noticeShown = false;
int cursorState = -1; // curses cursor visibility last set

wchar_t glyphOf(uint8_t byte) {
    return utf8 ? static_cast<wchar_t>(cp437::toUnicode(byte))
                : static_cast<wchar_t>(cp437::toAscii(byte));
}

void drawCell(int index, uint8_t byte, uint8_t attribute) {
    const colours::Look look = colours::lookOf(attribute);
    const wchar_t text[2] = {glyphOf(byte), 0};
    cchar_t cell;
    setcchar(&cell, text, static_cast<attr_t>(look.attributes), look.pair, nullptr);
    // Does not move the cursor, so the bottom-right cell is drawn as well.
    mvwadd_wchnstr(stdscr, index / platform::screenColumns, index % platform::screenColumns, &cell,
                   1);
}

void setCursorVisible(bool visible) {
    const int state = visible ? 1 : 0;
    if (state == cursorState)
        return;
    curs_set(state);
    cursorState = state;
}

bool blank(uint8_t byte) {
    return byte == ' ' || byte == 0 || byte == 0xFF;
}

} // namespace

void open() {
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    newterm(nullptr, stdout, stdin);
    cbreak(); // keys one at a time; Ctrl-C and Ctrl-Z stay signals
    noecho(); // typed keys are not shown
    nonl();   // Enter arrives as a carriage return, 13
    intrflush(stdscr, FALSE);
    typeahead(-1); // finish every update even when keys are waiting
    leaveok(stdscr, FALSE);
    colours::setUp();
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF); // Ctrl-S would freeze output
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode(); // so that a resume restores these modes too
    cursorState = -1;
    shownValid = false;
}

void close() {
    endwin();
}

void reopen() {
    reset_prog_mode();
    resized();
}

void show(const uint8_t* cells, int cursorCol, int cursorRow, bool cursorVisible) {
    if (LINES < platform::screenRows || COLS < platform::screenColumns) {
        if (!noticeShown) {
            erase();
            mvaddstr(0, 0, tooSmallNotice);
            setCursorVisible(false);
            refresh();
            noticeShown = true;
        }
        shownValid = false;
        return;
    }
    if (noticeShown)
        erase();
    noticeShown = false;
    for (int i = 0; i < platform::screenCells; ++i) {
        const uint8_t byte = cells[2 * i], attribute = cells[2 * i + 1];
        if (shownValid && shown[2 * i] == byte && shown[2 * i + 1] == attribute)
            continue;
        drawCell(i, byte, attribute);
        shown[2 * i] = byte;
        shown[2 * i + 1] = attribute;
    }
    shownValid = true;
    setCursorVisible(cursorVisible);
    wmove(stdscr, cursorRow - 1, cursorCol - 1);
    refresh();
}

void resized() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    erase();
    clearok(curscr, TRUE);
    shownValid = false;
    noticeShown = false;
    cursorState = -1;
}

void bell() {
    beep();
}

void writeTerminal(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void printKeptRows(const uint8_t* cells) {
    auto at = [cells](int col, int row) {
        return cells + 2 * ((row - 1) * platform::screenColumns + (col - 1));
    };
    auto lastNonBlank = [&](int row) {
        int col = platform::screenColumns;
        while (col > 0 && blank(at(col, row)[0]))
            --col;
        return col;
    };
    int lastRow = platform::screenRows;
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
            text += utf8 ? cp437::utf8(cp437::toUnicode(at(col, row)[0]))
                         : std::string(1, cp437::toAscii(at(col, row)[0]));
        }
        if (attribute >= 0)
            text += colours::resetString();
        text += '\n';
    }
    writeTerminal(text);
}

} // namespace terminal::display
