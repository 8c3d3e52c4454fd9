#include "viewer/viewer.hpp"

#include "devices/mouse.hpp"
#include "devices/printer.hpp"
#include "document/document.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

#include <cstdio>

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

// The keys of pagers stand for the status bar's keys, for terminals that
// keep the function keys for themselves and for users of less.
KeyCode withPagerKeys(KeyCode k) {
    switch (k) {
    case '/':
        return key::f1;
    case 'j':
        return key::down;
    case 'k':
        return key::up;
    case ' ':
        return key::pgDn;
    case 'b':
        return key::pgUp;
    case 'g':
        return key::home;
    case 'G':
        return key::end;
    case 'q':
        return key::esc;
    default:
        return k;
    }
}

void jumpTo(ViewerState& viewer, int16_t line) {
    viewer.topLine = line;
    drawPage(viewer.windows.pane, line);
}

void drawStatusAndPage(ViewerState& viewer) {
    viewer.windows.statusBar.writeCoded(statusText, 1, 1);
    drawPage(viewer.windows.pane, viewer.topLine);
}

} // namespace

void showReadPercent(TextWindow& statusBar, double value) {
    char text[16];
    static_cast<void>(std::snprintf(text, sizeof text, "%3.0f", value));
    statusBar.gotoXY(percentColumn, 1);
    platform::setTextAttribute(static_cast<uint8_t>(makeAttr(colour::black, colour::lightGrey)));
    platform::consoleWrite(text);
}

void runViewer(ViewerState& viewer, SearchState& search) {
    viewer.topLine = 0;
    viewer.windows.statusBar.open(Saving::none);
    drawStatusAndPage(viewer);
    if (mousePresent()) {
        viewer.mouseActive = true;
        mouseSensitivity(15, 15);
    }

    KeyCode k = 0;
    do {
        showReadPercent(viewer.windows.statusBar, readPercent(viewer.topLine));
        k = withPagerKeys(readInput(viewer.mouseActive));
        switch (k) {
        case key::f1:
            viewer.topLine = runSearch(search, viewer.windows, viewer.topLine);
            drawStatusAndPage(viewer);
            break;
        case key::f2:
            printDocument();
            break;
        case key::home:
            if (notAtTop(viewer))
                jumpTo(viewer, 0);
            break;
        case key::up:
            if (notAtTop(viewer)) {
                --viewer.topLine;
                scrollPageUp(viewer.windows.pane, viewer.topLine);
            }
            break;
        case key::pgUp:
            if (notAtTop(viewer))
                jumpTo(viewer, previousPageStart(viewer.topLine));
            break;
        case key::end:
            if (notAtBottom(viewer))
                jumpTo(viewer, lastPageStart());
            break;
        case key::down:
            if (notAtBottom(viewer)) {
                ++viewer.topLine;
                scrollPageDown(viewer.windows.pane, viewer.topLine);
            }
            break;
        case key::pgDn:
            if (notAtBottom(viewer))
                jumpTo(viewer, nextPageStart(viewer.topLine));
            break;
        default:
            break;
        }
    } while (k != key::esc);
}
