// The 80 x 25 text screen as a linear buffer of two-byte cells.
#pragma once

#include <cstdint>

// Linear index of a 1-based screen position, never bounds-checked: column 0
// is the last cell of the row above. The index is the PC's signed 16-bit
// value: a position far off the screen wraps as it did there.
int16_t screenCell(int col, int row);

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
uint16_t makeAttr(int16_t fg, int16_t bg);

// Cell access by linear index. Cells outside 0..1999 are off the screen:
// writes to them are dropped and reads give 0.
void setCell(int16_t index, uint8_t ch, uint8_t attr);
void setCellChar(int16_t index, uint8_t ch);
void setCellAttr(int16_t index, uint8_t attr);
uint8_t cellChar(int16_t index);
uint8_t cellAttr(int16_t index);
