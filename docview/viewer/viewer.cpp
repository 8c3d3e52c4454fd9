#include "viewer/viewer.hpp"

#include "devices/mouse.hpp"
#include "devices/printer.hpp"
#include "document/document.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "viewer/key_help.hpp"

#include <optional>

const char statusText[] = " |00Quit |04ESC|00\xB3|00Search |04F1|00\xB3Print |04F2|00\xB3 Scroll "
                          "|04[Mouse \x18 \x19 PgUp-PgDn Home-End]|00 \xB3% Read     ";

namespace {

// The read percentage stands in columns 77 to 79 of the status bar.
constexpr int16_t percentColumn = 77;

bool notAtTop(const ViewerState& viewer) {
    return viewer.topLine > 0;
}

bool notAtBottom(const ViewerState& viewer) {
    return lastLineOfPage(viewer.topLine) < lastLine;
}

double readPercent(int16_t topLine) {
    // A one-line document would divide 0 by 0: it is read whole.
    if (lastLine == 0)
        return 100.0;
    return static_cast<float>(lastLineOfPage(topLine)) * 100.0f / static_cast<float>(lastLine);
}

// What a key asks of the viewer.
enum class Command {
    none,
    lineUp,
    lineDown,
    pageUp,
    pageDown,
    start,
    end,
    searchForward,
    searchBackward,
    againForward,
    againBackward,
    print,
    help,
    repaint,
    leave,
};

struct Binding {
    Key key;
    Command command;
};

// The status bar's keys, and the keys of less for each of them, for
// terminals that keep the function keys for themselves and for its users.
constexpr Binding bindings[] = {
    {Key::up, Command::lineUp},
    {typedCharacter('k'), Command::lineUp},
    {Key::down, Command::lineDown},
    {typedCharacter('j'), Command::lineDown},
    {Key::pgUp, Command::pageUp},
    {typedCharacter('b'), Command::pageUp},
    {Key::pgDn, Command::pageDown},
    {typedCharacter(' '), Command::pageDown},
    {Key::home, Command::start},
    {typedCharacter('g'), Command::start},
    {Key::end, Command::end},
    {typedCharacter('G'), Command::end},
    {Key::f1, Command::searchForward},
    {typedCharacter('/'), Command::searchForward},
    {typedCharacter('?'), Command::searchBackward},
    {typedCharacter('n'), Command::againForward},
    {typedCharacter('N'), Command::againBackward},
    {Key::f2, Command::print},
    {typedCharacter('h'), Command::help},
    {Key::ctrlL, Command::repaint},
    {Key::esc, Command::leave},
    {typedCharacter('q'), Command::leave},
};

Command commandOf(Key key) {
    for (const Binding& binding : bindings)
        if (binding.key == key)
            return binding.command;
    return Command::none;
}

void jumpTo(ViewerState& viewer, int16_t line) {
    viewer.topLine = line;
    drawPage(viewer.windows.pane, line);
}

void drawStatusAndPage(ViewerState& viewer) {
    viewer.windows.statusBar.writeCoded(statusText, 1, 1);
    drawPage(viewer.windows.pane, viewer.topLine);
}

// The viewer again on the page a search stopped on. A search left at its
// dialog changed nothing, and the screen is as it was.
void returnFromSearch(ViewerState& viewer, std::optional<int16_t> stoppedOn) {
    if (!stoppedOn)
        return;
    viewer.topLine = *stoppedOn;
    drawStatusAndPage(viewer);
}

} // namespace

void showReadPercent(TextWindow& statusBar, double value) {
    // Rounded half to even as printf's "%3.0f" rounds, but in integers:
    // printf's floating-point formatting is code of the C library that
    // nothing else here needs, and it would stay in memory for this alone.
    auto whole = static_cast<int>(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && whole % 2 == 1))
        ++whole;
    char text[] = "  0";
    for (int column = 2; column >= 0 && whole > 0; --column, whole /= 10)
        text[column] = static_cast<char>('0' + whole % 10);
    statusBar.gotoXY(percentColumn, 1);
    platform::setTextAttribute(static_cast<uint8_t>(makeAttr(colour::black, colour::lightGrey)));
    platform::consoleWrite(text);
}

void runViewer(ViewerState& viewer, SearchState& search) {
    viewer.topLine = 0;
    viewer.windows.statusBar.open(Saving::none);
    drawStatusAndPage(viewer);
    // The pane takes every row there is now, and the page stays a full one.
    const platform::ScopedRelayout relayout([&viewer] {
        viewer.topLine = fittingPageStart(viewer.topLine);
        drawStatusAndPage(viewer);
        showReadPercent(viewer.windows.statusBar, readPercent(viewer.topLine));
    });
    if (mousePresent()) {
        viewer.mouseActive = true;
        mouseSensitivity(15, 15);
    }

    for (;;) {
        showReadPercent(viewer.windows.statusBar, readPercent(viewer.topLine));
        switch (commandOf(readInput(viewer.mouseActive))) {
        case Command::searchForward:
            returnFromSearch(viewer,
                             runSearch(search, viewer.windows, viewer.topLine, Direction::forward));
            break;
        case Command::searchBackward:
            returnFromSearch(
                viewer, runSearch(search, viewer.windows, viewer.topLine, Direction::backward));
            break;
        case Command::againForward:
            returnFromSearch(
                viewer, repeatSearch(search, viewer.windows, viewer.topLine, Direction::forward));
            break;
        case Command::againBackward:
            returnFromSearch(
                viewer, repeatSearch(search, viewer.windows, viewer.topLine, Direction::backward));
            break;
        case Command::print:
            printDocument();
            break;
        case Command::help:
            showKeyHelp();
            break;
        case Command::repaint:
            platform::repaintAll();
            break;
        case Command::start:
            if (notAtTop(viewer))
                jumpTo(viewer, 0);
            break;
        case Command::lineUp:
            if (notAtTop(viewer)) {
                --viewer.topLine;
                scrollPageUp(viewer.windows.pane, viewer.topLine);
            }
            break;
        case Command::pageUp:
            if (notAtTop(viewer))
                jumpTo(viewer, previousPageStart(viewer.topLine));
            break;
        case Command::end:
            if (notAtBottom(viewer))
                jumpTo(viewer, lastPageStart());
            break;
        case Command::lineDown:
            if (notAtBottom(viewer)) {
                ++viewer.topLine;
                scrollPageDown(viewer.windows.pane, viewer.topLine);
            }
            break;
        case Command::pageDown:
            if (notAtBottom(viewer))
                jumpTo(viewer, nextPageStart(viewer.topLine));
            break;
        case Command::leave:
            return;
        case Command::none:
            break;
        }
    }
}
