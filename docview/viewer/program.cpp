#include "viewer/program.hpp"

#include "devices/mouse.hpp"
#include "document/document.hpp"
#include "document/layout.hpp"
#include "images/crunched_screen.hpp"
#include "images/images.hpp"
#include "platform/platform.hpp"
#include "screen/fatal.hpp"
#include "viewer/key_press.hpp"
#include "viewer/start_menu.hpp"

#include <new>

TextWindow* textPane = nullptr;
TextWindow* statusBar = nullptr;

namespace {

const char farewell[] = "|14Thanks for choosing |12Q|15O|09R|07/|11Vantorell!";

// The two records live for the whole run and are never freed.
TextWindow* allocateWindow(const TextWindow& window) {
    TextWindow* allocated = new (std::nothrow) TextWindow(window);
    if (allocated == nullptr)
        fatalError("ERROR: Not enuff memory!");
    return allocated;
}

} // namespace

TextWindow textPaneWindow() {
    return {centred, paneY, paneWidth, paneRows, colour::yellow, colour::blue};
}

TextWindow statusBarWindow() {
    return {centred,         statusBarY,    platform::screenColumns,
            statusBarHeight, colour::black, colour::lightGrey};
}

void createWindows() {
    textPane = allocateWindow(textPaneWindow());
    statusBar = allocateWindow(statusBarWindow());
}

KeyCode showExitScreen() {
    platform::setOutputRegion(1, 1, platform::screenColumns, platform::screenRows);
    platform::setTextColour(colour::lightGrey);
    platform::setTextBackground(colour::black);
    platform::clearScreen();
    decodeCrunchedScreen(closingScreen, platform::screenBuffer(), closingScreenLength);
    return waitForKeyPress();
}

int runProgram() {
    platform::setCursorShape(platform::CursorShape::hidden);
    createWindows();
    openDocument();
    platform::clearScreen();
    runStartMenu();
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
