#include "viewer/page.hpp"

#include "document/document.hpp"
#include "platform/platform.hpp"
#include "viewer/windows.hpp"

#include <algorithm>

int16_t paneRows() {
    return static_cast<int16_t>(platform::screenRows() - paneY);
}

int16_t pageRows() {
    return lineCount < paneRows() ? lineCount : paneRows();
}

int16_t lastLineOfPage(int16_t first) {
    return static_cast<int16_t>(first + pageRows() - 1);
}

int16_t lastPageStart() {
    return static_cast<int16_t>(lastLine - pageRows() + 1);
}

int16_t nextPageStart(int16_t first) {
    if (first + 2 * pageRows() - 1 < lastLine)
        return static_cast<int16_t>(first + pageRows());
    return lastPageStart();
}

int16_t fittingPageStart(int16_t first) {
    return std::max(int16_t{0}, std::min(first, lastPageStart()));
}

int16_t previousPageStart(int16_t first) {
    return first - pageRows() > 0 ? static_cast<int16_t>(first - pageRows()) : int16_t{0};
}

void drawLine(TextWindow& pane, int16_t line, int16_t row) {
    pane.writePadded(documentLine(line), 1, row, paneWidth, ' ');
}

void drawPage(TextWindow& pane, int16_t first) {
    // Every row is written out to the pane's width, so a page drawn over
    // another (or over search marks) leaves nothing of it behind.
    const int16_t rows = pageRows();
    for (int16_t r = 0; r < rows; ++r)
        drawLine(pane, static_cast<int16_t>(first + r), static_cast<int16_t>(r + 1));
    // A document shorter than the pane leaves rows below it: blank them in the
    // pane's colours rather than show what the start menu left there.
    for (int16_t row = static_cast<int16_t>(rows + 1); row <= paneRows(); ++row)
        pane.writePadded("", 1, row, paneWidth, ' ');
}

void scrollPageDown(TextWindow& pane, int16_t first) {
    platform::moveBlock(1, paneTop + 1, paneWidth, platform::screenRows(), 1, paneTop);
    drawLine(pane, lastLineOfPage(first), pageRows());
}

void scrollPageUp(TextWindow& pane, int16_t first) {
    platform::moveBlock(1, paneTop, paneWidth, platform::screenRows() - 1, 1, paneTop + 1);
    drawLine(pane, first, 1);
}
