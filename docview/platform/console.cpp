#include "platform/console.hpp"

#include <algorithm>
#include <cstring>

namespace console {

bool onScreen(const Console& console, int col, int row) {
    return col >= 1 && col <= platform::screenColumns && row >= 1 && row <= console.rows;
}

uint8_t* cellAt(const Console& console, int col, int row) {
    return platform::cellAt(console.cells, col, row);
}

void placeCursor(Console& console, int col, int row) {
    if (!onScreen(console, col, row))
        return;
    console.cursorCol = col;
    console.cursorRow = row;
}

void setTextColour(Console& console, int fg) {
    console.attribute = static_cast<uint8_t>((console.attribute & 0xF0) | (fg & 0x0F));
}

// The blink bit stays, as with the PC's console.
void setTextBackground(Console& console, int bg) {
    console.attribute = static_cast<uint8_t>((console.attribute & 0x8F) | ((bg & 0x07) << 4));
}

void clear(Console& console) {
    const Region& r = console.region;
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col) {
            cellAt(console, col, row)[0] = ' ';
            cellAt(console, col, row)[1] = console.attribute;
        }
    console.cursorCol = r.left;
    console.cursorRow = r.top;
}

// Wraps at the region's right side and stays on its last row: console
// output here never scrolls.
void write(Console& console, const char* text) {
    for (const char* p = text; *p; ++p) {
        if (onScreen(console, console.cursorCol, console.cursorRow)) {
            cellAt(console, console.cursorCol, console.cursorRow)[0] = static_cast<uint8_t>(*p);
            cellAt(console, console.cursorCol, console.cursorRow)[1] = console.attribute;
        }
        if (++console.cursorCol > console.region.right) {
            console.cursorCol = console.region.left;
            console.cursorRow = std::min(console.cursorRow + 1, console.region.bottom);
        }
    }
}

void resize(Console& console, int rows) {
    // Rows beyond the screen are not kept up: they come in as zeros.
    if (rows > console.rows)
        std::memset(cellAt(console, 1, console.rows + 1), 0,
                    static_cast<size_t>(rows - console.rows) * platform::screenColumns * 2);
    Region& r = console.region;
    if (r.bottom == console.rows)
        r.bottom = rows;
    r.bottom = std::min(r.bottom, rows);
    r.top = std::min(r.top, r.bottom);
    console.cursorRow = std::min(console.cursorRow, rows);
    console.rows = rows;
}

void relayout(Console& console, const platform::Relayout& relayout) {
    if (!relayout)
        return;
    const Console before = console;
    relayout();
    console.cursorCol = before.cursorCol;
    console.cursorRow = before.cursorRow;
    console.attribute = before.attribute;
}

void moveBlock(const Console& console, int left, int top, int right, int bottom, int destLeft,
               int destTop) {
    const int height = bottom - top + 1;
    const auto rowBytes = static_cast<size_t>(right - left + 1) * 2;
    // An overlapping block moves whole when each row is read before a row
    // lands on it: from the top for a move up, from the bottom for one down
    // (memmove minds a row moved along itself).
    const bool up = destTop <= top;
    for (int i = 0; i < height; ++i) {
        const int r = up ? i : height - 1 - i;
        std::memmove(cellAt(console, destLeft, destTop + r), cellAt(console, left, top + r),
                     rowBytes);
    }
}

} // namespace console
