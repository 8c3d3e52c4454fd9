// The viewer's two windows: the status bar at the top of the screen and the
// text pane under it.
#pragma once

#include "platform/platform.hpp"
#include "screen/text_window.hpp"

#include <cstdint>

// The status bar: a window one row high whose top edge is screen row
// statusBarY; its frame takes that row and the row below its text.
constexpr int16_t statusBarY = 1;
constexpr int16_t statusBarHeight = 1;

// The text pane: the full width from just under the status bar's bottom edge
// to the last screen row. Pane row r is screen row paneY + r.
constexpr int16_t paneY = statusBarY + statusBarHeight + 1;
constexpr int16_t paneTop = paneY + 1; // screen row of pane row 1
constexpr int16_t paneWidth = platform::screenColumns;

struct ViewerWindows {
    TextWindow statusBar; // black on grey, framed
    TextWindow pane;      // yellow on blue
};

// The two windows, the pane paneRows high.
ViewerWindows viewerWindows(int16_t paneRows);
