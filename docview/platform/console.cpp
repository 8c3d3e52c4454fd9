#include "platform/console.hpp"

#include <algorithm>
#include <cstring>

namespace console {

namespace {

bool onScreen(int col, int row) {
    return col >= 1 && col <= platform::screenColumns && row >= 1 && row <= platform::screenRows();
}

// The cell at a 1-based column and row, which must be on the screen.
uint8_t* cellAt(int col, int row) {
    return platform::cellAt(platform::screenBuffer(), col, row);
}

} // namespace

void placeCursor(Console& console, int col, int row) {
    if (!onScreen(col, row))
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
            cellAt(col, row)[0] = ' ';
            cellAt(col, row)[1] = console.attribute;
        }
    console.cursorCol = r.left;
    console.cursorRow = r.top;
}

// Wraps at the region's right side and stays on its last row: console
// output here never scrolls.
void write(Console& console, const char* text) {
    for (const char* p = text; *p; ++p) {
        if (onScreen(console.cursorCol, console.cursorRow)) {
            cellAt(console.cursorCol, console.cursorRow)[0] = static_cast<uint8_t>(*p);
            cellAt(console.cursorCol, console.cursorRow)[1] = console.attribute;
        }
        if (++console.cursorCol > console.region.right) {
            console.cursorCol = console.region.left;
            console.cursorRow = std::min(console.cursorRow + 1, console.region.bottom);
        }
    }
}

void resize(Console& console, int rows) {
    // Rows beyond the screen are not kept up: they come in as zeros.
    platform::CellScreen& screen = platform::cellScreen;
    if (rows > screen.rows)
        std::memset(cellAt(1, screen.rows + 1), 0,
                    static_cast<size_t>(rows - screen.rows) * platform::screenColumns * 2);
    Region& r = console.region;
    if (r.bottom == screen.rows)
        r.bottom = rows;
    r.bottom = std::min(r.bottom, rows);
    r.top = std::min(r.top, r.bottom);
    console.cursorRow = std::min(console.cursorRow, rows);
    screen.rows = rows;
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

void moveBlock(int left, int top, int right, int bottom, int destLeft, int destTop) {
    const int height = bottom - top + 1;
    const auto rowBytes = static_cast<size_t>(right - left + 1) * 2;
    // An overlapping block moves whole when each row is read before a row
    // lands on it: from the top for a move up, from the bottom for one down
    // (memmove minds a row moved along itself).
    const bool up = destTop <= top;
    for (int i = 0; i < height; ++i) {
        const int r = up ? i : height - 1 - i;
        std::memmove(cellAt(destLeft, destTop + r), cellAt(left, top + r), rowBytes);
    }
}

} // namespace console
