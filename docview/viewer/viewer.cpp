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
Key withPagerKeys(Key k) {
    if (!isTypedCharacter(k))
        return k;
    switch (codeOf(k)) {
    case '/':
        return Key::f1;
    case 'j':
        return Key::down;
    case 'k':
        return Key::up;
    case ' ':
        return Key::pgDn;
    case 'b':
        return Key::pgUp;
    case 'g':
        return Key::home;
    case 'G':
        return Key::end;
    case 'q':
        return Key::esc;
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

    Key k{};
    do {
        showReadPercent(viewer.windows.statusBar, readPercent(viewer.topLine));
        k = withPagerKeys(readInput(viewer.mouseActive));
        switch (k) {
        case Key::f1:
            viewer.topLine = runSearch(search, viewer.windows, viewer.topLine);
            drawStatusAndPage(viewer);
            break;
        case Key::f2:
            printDocument();
            break;
        case Key::home:
            if (notAtTop(viewer))
                jumpTo(viewer, 0);
            break;
        case Key::up:
            if (notAtTop(viewer)) {
                --viewer.topLine;
                scrollPageUp(viewer.windows.pane, viewer.topLine);
            }
            break;
        case Key::pgUp:
            if (notAtTop(viewer))
                jumpTo(viewer, previousPageStart(viewer.topLine));
            break;
        case Key::end:
            if (notAtBottom(viewer))
                jumpTo(viewer, lastPageStart());
            break;
        case Key::down:
            if (notAtBottom(viewer)) {
                ++viewer.topLine;
                scrollPageDown(viewer.windows.pane, viewer.topLine);
            }
            break;
        case Key::pgDn:
            if (notAtBottom(viewer))
                jumpTo(viewer, nextPageStart(viewer.topLine));
            break;
        default:
            break;
        }
    } while (k != Key::esc);
}
