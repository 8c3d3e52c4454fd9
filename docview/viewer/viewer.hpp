// The viewer loop: the document in the text pane under the status bar.
#pragma once

#include <cstdint>

extern int16_t topLine; // document line in the pane's first row
extern const char statusText[];

void runViewer();
void drawPage(int16_t first);
void showReadPercent(double value);
void scrollLineDown();
void scrollLineUp();
void pageDown();
void pageUp();
