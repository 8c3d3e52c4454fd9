// The 80 x 25 text screen as a linear buffer of two-byte cells.
#pragma once

#include <cstdint>

// Linear index of a 1-based screen position, in signed 16-bit arithmetic and
// never tested: column 0 is the last cell of the row above.
int16_t screenCell(int16_t col, int16_t row);

// fg OR bg << 4, unmasked: large values spill into the higher bits.
uint16_t makeAttr(int16_t fg, int16_t bg);

// Cell access by linear index. Cells outside 0..1999 are off the screen:
// writes to them are dropped and reads give 0.
void setCell(int16_t index, uint8_t ch, uint8_t attr);
void setCellChar(int16_t index, uint8_t ch);
void setCellAttr(int16_t index, uint8_t attr);
uint8_t cellChar(int16_t index);
uint8_t cellAttr(int16_t index);
