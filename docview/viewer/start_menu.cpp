#include "viewer/start_menu.hpp"

#include "images/crunched_screen.hpp"
#include "images/images.hpp"
#include "input/keys.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "viewer/ascii_export.hpp"
#include "viewer/viewer.hpp"

namespace {

// Bar rows of the two options of the title screen, and the bar's extent.
constexpr int16_t firstOptionRow = 18;
constexpr int16_t barColumn = 28;
constexpr int16_t barWidth = 22;

} // namespace

void colourBar(int16_t col, int16_t row, colour::Colour fg, colour::Colour bg, int16_t count) {
    const int16_t start = screenCell(col, row);
    const auto attr = static_cast<uint8_t>(makeAttr(fg, bg));
    for (int16_t k = 0; k < count; ++k)
        setCellAttr(static_cast<int16_t>(start + k), attr);
}

void runStartMenu(ViewerState& viewer, SearchState& search) {
    int16_t selected = 0;
    int16_t highlighted = 0;

    platform::setOutputRegion(1, 1, platform::screenColumns, platform::screenRows());
    platform::setTextBackground(colour::black);
    platform::clearScreen();
    decodeCrunchedScreen(titleScreen, platform::screenBuffer(), titleScreenLength);

    for (;;) {
        if (highlighted != selected) {
            colourBar(barColumn, static_cast<int16_t>(firstOptionRow + highlighted),
                      colour::lightRed, colour::black, barWidth);
            highlighted = selected;
        }
        colourBar(barColumn, static_cast<int16_t>(firstOptionRow + selected), colour::white,
                  colour::blue, barWidth);
        static constexpr Key menuKeys[] = {Key::enter, Key::up, Key::down};
        const Key pressed = readKey({"", menuKeys}, true);
        // With two options, Up and Down both move to the other one.
        if (pressed == Key::up || pressed == Key::down)
            selected = static_cast<int16_t>(1 - selected);
        if (pressed == Key::enter)
            break;
    }

    if (selected == 0)
        runViewer(viewer, search);
    else
        exportAscii();
}
