#include "viewer/viewer.hpp"

#include "devices/mouse.hpp"
#include "devices/printer.hpp"
#include "document/document.hpp"
#include "document/layout.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "viewer/program.hpp"
#include "viewer/search.hpp"

#include <cstdio>

int16_t topLine = 0;

const char statusText[] = " |00Quit |04ESC|00\xB3|00Search |04F1|00\xB3Print |04F2|00\xB3 Scroll "
                          "|04[Mouse \x18 \x19 PgUp-PgDn Home-End]|00 \xB3% Read     ";

namespace {

// The read percentage stands in columns 77 to 79 of the status bar.
constexpr int16_t percentColumn = 77;

void drawLine(int16_t line, int16_t row) {
    textPane->writePadded(documentLine(line), 1, row, paneWidth, ' ');
}

bool notAtTop() {
    return topLine > 0;
}

bool notAtBottom() {
    return lastLineOfPage(topLine) < lastLine;
}

double readPercent() {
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

void jumpTo(int16_t line) {
    topLine = line;
    drawPage(topLine);
}

} // namespace

void drawPage(int16_t first) {
    // Every row is written out to the pane's width, so a page drawn over
    // another (or over search marks) leaves nothing of it behind.
    for (int16_t r = 0; r < pageRows; ++r)
        drawLine(static_cast<int16_t>(first + r), static_cast<int16_t>(r + 1));
    // A document shorter than the pane leaves rows below it: blank them in the
    // pane's colours rather than show what the start menu left there.
    for (int16_t row = static_cast<int16_t>(pageRows + 1); row <= paneRows; ++row)
        textPane->writePadded("", 1, row, paneWidth, ' ');
}

void showReadPercent(double value) {
    char text[16];
    static_cast<void>(std::snprintf(text, sizeof text, "%3.0f", value));
    statusBar->gotoXY(percentColumn, 1);
    platform::setTextAttribute(static_cast<uint8_t>(makeAttr(colour::black, colour::lightGrey)));
    platform::consoleWrite(text);
}

void scrollLineDown() {
    ++topLine;
    // Scrolling happens only with a full pane, so the whole pane moves.
    platform::moveBlock(1, paneTop + 1, paneWidth, platform::screenRows, 1, paneTop);
    drawLine(lastLineOfPage(topLine), pageRows);
}

void scrollLineUp() {
    --topLine;
    platform::moveBlock(1, paneTop, paneWidth, platform::screenRows - 1, 1, paneTop + 1);
    drawLine(topLine, 1);
}

int16_t lastLineOfPage(int16_t first) {
    return static_cast<int16_t>(first + pageRows - 1);
}

int16_t lastPageStart() {
    return static_cast<int16_t>(lastLine - pageRows + 1);
}

int16_t nextPageStart(int16_t first) {
    if (first + 2 * pageRows - 1 < lastLine)
        return static_cast<int16_t>(first + pageRows);
    return lastPageStart();
}

void pageDown() {
    topLine = nextPageStart(topLine);
    drawPage(topLine);
}

void pageUp() {
    if (topLine - pageRows > 0)
        topLine = static_cast<int16_t>(topLine - pageRows);
    else
        topLine = 0;
    drawPage(topLine);
}

void runViewer() {
    topLine = 0;
    statusBar->open(noSaving);
    statusBar->writeCoded(statusText, 1, 1);
    drawPage(topLine);
    if (mousePresent()) {
        mouseActive = 1;
        mouseSensitivity(15, 15);
    }

    KeyCode k = 0;
    do {
        showReadPercent(readPercent());
        k = withPagerKeys(readInput());
        switch (k) {
        case key::f1:
            runSearch();
            statusBar->writeCoded(statusText, 1, 1);
            drawPage(topLine);
            break;
        case key::f2:
            printDocument();
            break;
        case key::home:
            if (notAtTop())
                jumpTo(0);
            break;
        case key::up:
            if (notAtTop())
                scrollLineUp();
            break;
        case key::pgUp:
            if (notAtTop())
                pageUp();
            break;
        case key::end:
            if (notAtBottom())
                jumpTo(lastPageStart());
            break;
        case key::down:
            if (notAtBottom())
                scrollLineDown();
            break;
        case key::pgDn:
            if (notAtBottom())
                pageDown();
            break;
        default:
            break;
        }
    } while (k != key::esc);
}
