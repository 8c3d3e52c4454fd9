// The viewer loop: the document in the text pane under the status bar.
#pragma once

#include <cstdint>

extern int16_t topLine; // document line in the pane's first row
extern const char statusText[];

void runViewer();
// The page from line first in the pane, the viewer's and the search's alike.
void drawPage(int16_t first);
void showReadPercent(double value);
void scrollLineDown();
void scrollLineUp();
void pageDown();
// The last line of the page from line first.
int16_t lastLineOfPage(int16_t first);
// The first line of the last full page.
int16_t lastPageStart();
// The first line of the page after the one from first, or of the last full
// page when no whole page follows.
int16_t nextPageStart(int16_t first);
void pageUp();
