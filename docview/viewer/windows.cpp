/*
 * Lays out both viewer windows; only the pane's height varies.
 */
#include "viewer/windows.hpp"

ViewerWindows viewerWindows(int16_t paneRows) {
    // Order must match the members: statusBar, then pane.
    return {{centred, statusBarY, platform::screenColumns, statusBarHeight, colour::black,
             colour::lightGrey},
            {centred, paneY, paneWidth, paneRows, colour::yellow, colour::blue}};
}
