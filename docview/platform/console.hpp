// The PC console's services on the screen's cells (platform::cellScreen):
// output region, text attribute, text cursor, clear, write at the cursor and
// block moves. Each backend keeps one Console and hands the platform calls
// to it, so that tests and the real program see the same console.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

namespace console {

struct Region {
    int left, top, right, bottom;
};

struct Console {
    Region region{1, 1, platform::screenColumns, platform::pcScreenRows};
    uint8_t attribute = 0x07;
    int cursorCol = 1, cursorRow = 1;
    platform::CursorShape cursorShape = platform::CursorShape::normal;
};

void placeCursor(Console& console, int col, int row);
void setTextColour(Console& console, int fg);
void setTextBackground(Console& console, int bg);
void clear(Console& console);
void write(Console& console, const char* text);
// The screen becomes this many rows tall (its cells have room for them):
// the rows both sizes have keep their cells, the others become zeros; a
// region down to the last row still reaches it, others are cut to the
// screen, and so is the cursor.
void resize(Console& console, int rows);
// Runs a relayout and puts the cursor and the text attribute back after it.
void relayout(Console& console, const platform::Relayout& relayout);
void moveBlock(int left, int top, int right, int bottom, int destLeft, int destTop);

} // namespace console
