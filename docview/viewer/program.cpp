/*
 * Runs one session in sequence: the start menu carries out the viewer or the export before it
 * returns, then come the closing image and a farewell line on a cleared screen.
 */
#include "viewer/program.hpp"

#include "devices/mouse.hpp"
#include "document/document.hpp"
#include "images/centred_image.hpp"
#include "images/images.hpp"
#include "platform/platform.hpp"
#include "screen/text_window.hpp"
#include "viewer/start_menu.hpp"
#include "viewer/viewer.hpp"

namespace {

const char farewell[] = "|14Thanks for choosing |12Q|15O|09R|07/|11Vantorell!";

void drawExitScreen() {
    // Region and colours are set before the clear, so the result does not depend on what the menu
    // or viewer left.
    platform::setOutputRegion(1, 1, platform::screenColumns, platform::screenRows());
    platform::setTextColour(colour::lightGrey);
    platform::setTextBackground(colour::black);
    platform::clearScreen();
    drawCentredImage(closingScreen, closingScreenLength);
}

} // namespace

Key showExitScreen() {
    drawExitScreen();
    // Lives until the key is read, so a relayout during the wait draws the closing image anew.
    const platform::ScopedRelayout relayout(drawExitScreen);
    return platform::readKeyPress();
}

int runProgram() {
    platform::setCursorShape(platform::CursorShape::hidden);
    ViewerState viewer;
    SearchState search;
    openDocument();
    platform::clearScreen();
    runStartMenu(viewer, search);
    showExitScreen();
    platform::clearScreen();
    platform::setCursorShape(platform::CursorShape::normal);
    ScreenWindow.setBackground(colour::black);
    ScreenWindow.writeCoded(farewell, 1, 1);
    // The driver's presence alone decides, with no reset.
    if (platform::mouseDriverInstalled())
        mouseSensitivity(50, 50);
    return 0;
}
