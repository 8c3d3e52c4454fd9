// The 80 x 25 text screen as a linear buffer of two-byte cells.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

// Linear index of a 1-based screen position, never bounds-checked: column 0
// is the last cell of the row above. The index is the PC's signed 16-bit
// value: a position far off the screen wraps as it did there.
inline int16_t screenCell(int col, int row) {
    return static_cast<int16_t>(platform::cellIndex(col, row));
}

// The 16 colours of the PC text screen by number. Any of them is a
// foreground; as a background 8 to 15 also set the blink bit.
namespace colour {
enum Colour : int16_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    lightGrey,
    darkGrey,
    lightBlue,
    lightGreen,
    lightCyan,
    lightRed,
    lightMagenta,
    yellow,
    white,
};
} // namespace colour

// fg OR bg << 4, unmasked: large values spill into the higher bits.
inline uint16_t makeAttr(int16_t fg, int16_t bg) {
    return static_cast<uint16_t>(fg | (bg << 4));
}

// Cell access by linear index. Cells outside 0..screenCells()-1 are off the
// screen: writes to them are dropped and reads give 0. Inline, as every cell
// drawn comes through here.
inline bool onScreen(int16_t index) {
    return index >= 0 && index < platform::screenCells();
}

// The character, then the attribute, in the order the cell holds them.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
inline void setCell(int16_t index, uint8_t ch, uint8_t attr) {
    if (!onScreen(index))
        return;
    uint8_t* cell = platform::cellAt(platform::screenBuffer(), index);
    cell[0] = ch;
    cell[1] = attr;
}

// Writes count cells one after another from `cell` on, in one attribute: the
// characters of text, or fill where there is no text. The screen is looked
// up once for the whole run; cells off it are dropped. Returns the cell after
// the last, which wraps as a write position does.
inline int16_t writeRun(int16_t cell, const char* text, uint8_t fill, int count, uint8_t attr) {
    uint8_t* const cells = platform::screenBuffer();
    const int cellCount = platform::screenCells();
    for (int k = 0; k < count; ++k, ++cell)
        if (cell >= 0 && cell < cellCount) {
            uint8_t* const at = platform::cellAt(cells, cell);
            at[0] = text != nullptr ? static_cast<uint8_t>(text[k]) : fill;
            at[1] = attr;
        }
    return cell;
}

inline void setCellChar(int16_t index, uint8_t ch) {
    if (onScreen(index))
        platform::cellAt(platform::screenBuffer(), index)[0] = ch;
}

inline void setCellAttr(int16_t index, uint8_t attr) {
    if (onScreen(index))
        platform::cellAt(platform::screenBuffer(), index)[1] = attr;
}

inline uint8_t cellChar(int16_t index) {
    return onScreen(index) ? platform::cellAt(platform::screenBuffer(), index)[0] : 0;
}

inline uint8_t cellAttr(int16_t index) {
    return onScreen(index) ? platform::cellAt(platform::screenBuffer(), index)[1] : 0;
}
