// The viewer loop: the document in the text pane under the status bar.
#pragma once

#include "viewer/page.hpp"
#include "viewer/search.hpp"
#include "viewer/windows.hpp"

#include <cstdint>

// What the viewer keeps while the program runs.
struct ViewerState {
    ViewerWindows windows = viewerWindows(paneRows());
    int16_t topLine = 0; // document line in the pane's first row
    bool mouseActive = false;
};

extern const char statusText[];

void runViewer(ViewerState& viewer, SearchState& search);
void showReadPercent(TextWindow& statusBar, double value);
