#include "platform/terminal/display.hpp"

#include "platform/platform.hpp"
#include "platform/terminal/colours.hpp"
#include "platform/terminal/frame.hpp"
#include "platform/terminal/terminal_output.hpp"
#include "platform/terminal/terminfo.hpp"

#include <array>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace terminal::display {

namespace {

constexpr char tooSmallNotice[] = "Please make the terminal at least 80 x 24.";
constexpr int columns = platform::screenColumns;

// ---- State -------------------------------------------------------------------

bool utf8 = false;
termios userModes{};
Controls controls;
Shown shown;
bool noticeShown = false;
// Left and right margins: asked about once where the description has them,
// used once the terminal said yes.
constexpr char marginsQuestion[] = "\x1b[?69$p"; // DECRQM of DECLRMM
std::optional<bool> marginsAnswer;
// Where the cursor stood before the alternate screen, asked each time it is
// entered. Some terminals (libvterm's) keep one slot for the cursor that
// frames save and for the one that leaving the alternate screen takes back:
// frames save it only once this is known, and it is put back in that slot
// before leaving.
constexpr char cursorQuestion[] = "\x1b[6n"; // DSR 6
std::optional<TerminalPlace> placeBefore;

// What the last frame was composed for: a show with nothing changed since
// costs a compare instead of a compose.
struct Composed {
    std::array<uint8_t, platform::maxScreenCells * 2> cells{};
    int cursorCol = 0, cursorRow = 0; // 0 while the cursor is hidden
    bool cursorVisible = false;
};
Composed composed;

size_t screenBytes() {
    return 2 * static_cast<size_t>(columns) * static_cast<size_t>(controls.screenRows);
}

bool sameAsComposed(const uint8_t* cells, int cursorCol, int cursorRow, bool cursorVisible) {
    return !shown.needsClear && composed.cursorVisible == cursorVisible &&
           composed.cursorCol == (cursorVisible ? cursorCol : 0) &&
           composed.cursorRow == (cursorVisible ? cursorRow : 0) &&
           std::memcmp(composed.cells.data(), cells, screenBytes()) == 0;
}

bool blank(uint8_t byte) {
    return byte == ' ' || byte == 0 || byte == 0xFF;
}

void takeModes() {
    termios modes = userModes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN); // keys one at a time, unseen
    modes.c_iflag &=
        ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR); // Ctrl-S, Enter 13
    // A line feed only moves down, and a carriage return always goes out:
    // frames use both as cursor moves.
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONOCR | ONLRET);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    (void)tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

// The controls for a terminal of this size, as far as its answers go.
Controls controlsFor(int rows, int columns) {
    Controls c = terminfo::loadControls(rows, columns, utf8, marginsAnswer.value_or(false));
    if (!placeBefore && !c.enterScreen.empty()) {
        c.saveCursor.clear();
        c.restoreCursor.clear();
    }
    return c;
}

// Enters the alternate screen, asking first where the cursor stands on the
// normal one where saving the cursor would need that; whether it asked.
bool enterScreen(std::string_view questionsAfter) {
    placeBefore.reset();
    const bool asks = !controls.enterScreen.empty() && !terminfo::capability("sc").empty() &&
                      !terminfo::capability("rc").empty();
    writeTerminal((asks ? cursorQuestion : "") + controls.enterScreen +
                  std::string(questionsAfter));
    return asks;
}

void drawNotice() {
    std::string frame =
        releaseRegion(shown, controls) + controls.resetColours + controls.clear + tooSmallNotice;
    if (shown.cursorVisible != 0)
        frame += controls.hideCursor;
    writeTerminal(frame);
    shown = Shown{};
    shown.cursorVisible = 0;
    noticeShown = true;
}

} // namespace

bool open() {
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    (void)tcgetattr(STDIN_FILENO, &userModes);
    takeModes();
    resized();
    const bool describesMargins =
        !terminfo::capability("smglr").empty() && !terminfo::capability("mgc").empty();
    return enterScreen(describesMargins ? marginsQuestion : "");
}

void close() {
    std::string bytes =
        releaseRegion(shown, controls) + controls.resetColours + controls.showCursor;
    if (placeBefore && !controls.saveCursor.empty())
        bytes +=
            formatted(controls.moveTo, placeBefore->row, placeBefore->col) + controls.saveCursor;
    writeTerminal(bytes + controls.leaveScreen);
    (void)tcsetattr(STDIN_FILENO, TCSANOW, &userModes);
}

bool reopen() {
    takeModes();
    const bool asks = enterScreen("");
    resized();
    return asks;
}

bool showsAlready(const uint8_t* cells, int cursorCol, int cursorRow, bool cursorVisible) {
    if (screenRows() == 0)
        return noticeShown;
    return !noticeShown && sameAsComposed(cells, cursorCol, cursorRow, cursorVisible);
}

void show(const uint8_t* cells, int cursorCol, int cursorRow, bool cursorVisible) {
    if (showsAlready(cells, cursorCol, cursorRow, cursorVisible))
        return;
    if (screenRows() == 0) {
        drawNotice();
        return;
    }
    Frame frame =
        composeFrame(std::move(shown), {cells, cursorCol, cursorRow, cursorVisible}, controls);
    writeTerminal(frame.bytes);
    shown = std::move(frame.shown);
    noticeShown = false;
    std::memcpy(composed.cells.data(), cells, screenBytes());
    composed.cursorCol = cursorVisible ? cursorCol : 0;
    composed.cursorRow = cursorVisible ? cursorRow : 0;
    composed.cursorVisible = cursorVisible;
}

void repaintAll() {
    if (const std::string released = releaseRegion(shown, controls); !released.empty())
        writeTerminal(released);
    shown = Shown{};
}

void answerMargins(bool does) {
    if (marginsAnswer)
        return;
    marginsAnswer = does;
    if (does)
        controls = controlsFor(controls.rows, controls.columns);
}

void answerCursorPlace(TerminalPlace place) {
    if (placeBefore)
        return;
    placeBefore = place;
    controls = controlsFor(controls.rows, controls.columns);
}

void resized() {
    winsize size{};
    int terminalRows = platform::pcScreenRows, terminalColumns = columns;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        terminalRows = size.ws_row;
        terminalColumns = size.ws_col;
    }
    controls = controlsFor(terminalRows, terminalColumns);
    // A region the old size had is set back, for the new size.
    if (const std::string released = releaseRegion(shown, controls); !released.empty())
        writeTerminal(released);
    shown = Shown{};
    noticeShown = false;
}

int screenLeft() {
    return terminal::screenLeft(controls);
}

int screenRows() {
    const bool fits = controls.rows >= platform::minScreenRows && controls.columns >= columns;
    return fits ? controls.screenRows : 0;
}

void bell() {
    writeTerminal(controls.bell.empty() ? std::string("\a") : controls.bell);
}

void writeTerminal(std::string_view bytes) {
    output::write(bytes);
}

bool writeFailed() {
    return output::failed();
}

bool showsNotice() {
    return noticeShown;
}

void printKeptRows(const uint8_t* cells, int rows) {
    auto at = [cells](int col, int row) { return platform::cellAt(cells, col, row); };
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
                text += colours::select(static_cast<uint8_t>(attribute), controls);
            }
            text += controls.glyphs[at(col, row)[0]];
        }
        if (attribute >= 0)
            text += controls.resetColours;
        text += '\n';
    }
    writeTerminal(text);
}

} // namespace terminal::display
