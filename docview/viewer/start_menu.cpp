#include "viewer/start_menu.hpp"

#include "images/centred_image.hpp"
#include "images/images.hpp"
#include "input/keys.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "viewer/ascii_export.hpp"
#include "viewer/viewer.hpp"

namespace {

// Bar rows of the two options in the title image, and the bar's extent.
constexpr int16_t firstOptionRow = 18;
constexpr int16_t barColumn = 28;
constexpr int16_t barWidth = 22;

int16_t optionRow(int16_t option) {
    return static_cast<int16_t>(imageTop() - 1 + firstOptionRow + option);
}

void drawTitleScreen() {
    platform::setOutputRegion(1, 1, platform::screenColumns, platform::screenRows());
    platform::setTextBackground(colour::black);
    platform::clearScreen();
    drawCentredImage(titleScreen, titleScreenLength);
}

// The bar moves from one option to another; the option it left turns light red.
void moveBar(int16_t from, int16_t to) {
    if (from != to)
        colourBar(barColumn, optionRow(from), colour::lightRed, colour::black, barWidth);
    colourBar(barColumn, optionRow(to), colour::white, colour::blue, barWidth);
}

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

    drawTitleScreen();
    {
        // The image drawn anew, the bar goes where it was, as if it had
        // come from the first option.
        const platform::ScopedRelayout relayout([&selected] {
            drawTitleScreen();
            moveBar(0, selected);
        });
        for (;;) {
            moveBar(highlighted, selected);
            highlighted = selected;
            static constexpr Key menuKeys[] = {Key::enter, Key::up, Key::down, Key::esc};
            const Key pressed = readKey({"Q", menuKeys}, true);
            // q and Esc leave as leaving the viewer does: to the closing screen.
            if (pressed == Key::esc || pressed == typedCharacter('Q'))
                return;
            // With two options, Up and Down both move to the other one.
            if (pressed == Key::up || pressed == Key::down)
                selected = static_cast<int16_t>(1 - selected);
            if (pressed == Key::enter)
                break;
        }
    }

    if (selected == 0)
        runViewer(viewer, search);
    else
        exportAscii();
}
