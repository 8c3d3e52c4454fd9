// What the terminal shows, as far as we know it: the cells of the screen,
// the cursor and the colours it draws in.
#pragma once

#include "platform/platform.hpp"
#include "platform/terminal/cursor_moves.hpp"

#include <cstdint>
#include <vector>

namespace terminal {

struct ShownCell {
    uint8_t glyph = 0, attribute = 0;
    bool known = false; // false after an erase in the terminal's own colours, and at first
};

struct Shown {
    // A screen of pcScreenRows until a clear sizes it to the wanted screen.
    std::vector<ShownCell> cells =
        std::vector<ShownCell>(platform::screenColumns * platform::pcScreenRows);
    bool needsClear = true; // nothing known: the next frame starts with a clear
    Pen pen;
    int cursorVisible = -1; // -1 not known
};

// Both 1-based.
inline size_t shownIndex(int col, int row) {
    return static_cast<size_t>(platform::cellIndex(col, row));
}
inline ShownCell& shownAt(Shown& shown, int col, int row) {
    return shown.cells[shownIndex(col, row)];
}
inline const ShownCell& shownAt(const Shown& shown, int col, int row) {
    return shown.cells[shownIndex(col, row)];
}

} // namespace terminal
