/*
 * Resets the virtual platform before each test, and fills or copies its screen.
 */
#include "virtual_screen.hpp"

#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "screen/text_window.hpp"

void VirtualScreenTest::SetUp() {
    virtualPlatform::reset();
}

uint8_t patternChar(int cell) {
    return static_cast<uint8_t>('!' + cell % 90);
}

void fillPattern() {
    // Characters repeat every 90 cells and attributes every 256, so a pair recurs only after 11520
    // cells.
    for (int i = 0; i < platform::screenCells(); ++i)
        setCell(i, patternChar(i), static_cast<uint8_t>(i * 7));
}

std::vector<uint8_t> snapshot() {
    const uint8_t* cells = platform::screenBuffer();
    return {cells, cells + 2 * platform::screenCells()};
}
