// The page: which document lines the text pane shows from a given first
// line, and drawing them into the pane.
#pragma once

#include "screen/text_window.hpp"

#include <cstdint>

// The pane's height: every screen row under the status bar. The one place
// that decides it; windows and page moves read it from here.
int16_t paneRows();

// Lines on a page: the pane's height, or the whole document when shorter.
int16_t pageRows();

// The last line of the page from line first.
int16_t lastLineOfPage(int16_t first);

// The first line of the last full page.
int16_t lastPageStart();

// The first line of the page after the one from first, or of the last full
// page when no whole page follows.
int16_t nextPageStart(int16_t first);

// The first line of a full page at or before first: first, unless the pane
// has grown so that the page from first would run past the end.
int16_t fittingPageStart(int16_t first);

// The first line of the page before the one from first, or line 0.
int16_t previousPageStart(int16_t first);

// Document line `line` in pane row `row`, padded with blanks to the pane's
// width.
void drawLine(TextWindow& pane, int16_t line, int16_t row);

// The page from line first in the pane.
void drawPage(TextWindow& pane, int16_t first);

// One-line scrolls of a full pane: the cells move by one row and only the
// row uncovered is drawn, the page now starting at line first.
void scrollPageDown(TextWindow& pane, int16_t first);
void scrollPageUp(TextWindow& pane, int16_t first);
