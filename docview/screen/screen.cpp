/*
 * Reads and writes single cells of the platform's screen buffer, addressed by a linear index made
 * from a column and row. Making an index checks nothing; the accessors test it on each use.
 */
#include "screen/screen.hpp"

#include "platform/platform.hpp"

int16_t screenCell(int col, int row) {
    return static_cast<int16_t>(platform::cellIndex(col, row));
}

// White on blue, 15 and 1, gives 15 | 16 = 0x1F.
uint16_t makeAttr(int16_t fg, int16_t bg) {
    return static_cast<uint16_t>(fg | (bg << 4));
}

namespace {

// Asks for the cell count on each call, so the limit follows a change in the number of rows.
bool onScreen(int16_t index) {
    return index >= 0 && index < platform::screenCells();
}

} // namespace

void setCell(int16_t index, uint8_t ch, uint8_t attr) {
    if (!onScreen(index))
        return;
    uint8_t* cell = platform::cellAt(platform::screenBuffer(), index);
    cell[0] = ch;
    cell[1] = attr;
}

void setCellChar(int16_t index, uint8_t ch) {
    if (onScreen(index))
        platform::cellAt(platform::screenBuffer(), index)[0] = ch;
}

void setCellAttr(int16_t index, uint8_t attr) {
    if (onScreen(index))
        platform::cellAt(platform::screenBuffer(), index)[1] = attr;
}

uint8_t cellChar(int16_t index) {
    return onScreen(index) ? platform::cellAt(platform::screenBuffer(), index)[0] : 0;
}

uint8_t cellAttr(int16_t index) {
    return onScreen(index) ? platform::cellAt(platform::screenBuffer(), index)[1] : 0;
}
