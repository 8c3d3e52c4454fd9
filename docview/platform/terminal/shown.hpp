// What the terminal shows, as far as we know it: the cells of the screen,
// the cursor and the colours it draws in.
#pragma once

#include "platform/platform.hpp"
#include "platform/terminal/cursor_moves.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace terminal {

struct Shown {
    // Glyph then attribute of each cell, laid out as the cell buffer is, so
    // that a shown row compares with a wanted one at once. A screen of
    // pcScreenRows until a clear sizes it to the wanted screen.
    std::vector<uint8_t> cells =
        std::vector<uint8_t>(2 * platform::screenColumns * platform::pcScreenRows);
    // 1 where the cell shows what `cells` holds; 0 after an erase in the
    // terminal's own colours, and at first.
    std::vector<uint8_t> known =
        std::vector<uint8_t>(platform::screenColumns * platform::pcScreenRows);
    bool needsClear = true; // nothing known: the next frame starts with a clear
    Pen pen;
    int cursorVisible = -1; // -1 not known
};

// Both 1-based.
inline size_t shownIndex(int col, int row) {
    return static_cast<size_t>(platform::cellIndex(col, row));
}
inline const uint8_t* shownCell(const Shown& shown, int col, int row) {
    return &shown.cells[2 * shownIndex(col, row)];
}
inline bool knownAt(const Shown& shown, int col, int row) {
    return shown.known[shownIndex(col, row)] != 0;
}
// Whether the cell shows this glyph and attribute.
inline bool showsAt(const Shown& shown, int col, int row, const uint8_t* wanted) {
    const uint8_t* cell = shownCell(shown, col, row);
    return knownAt(shown, col, row) && cell[0] == wanted[0] && cell[1] == wanted[1];
}
inline void setShown(Shown& shown, int col, int row, uint8_t glyph, uint8_t attribute) {
    const size_t at = shownIndex(col, row);
    shown.cells[2 * at] = glyph;
    shown.cells[2 * at + 1] = attribute;
    shown.known[at] = 1;
}
// Whether every cell of a row is known, from its first in `known`: each is
// 0 or 1, so eight at a time are all 1 together.
inline bool allKnown(const uint8_t* known) {
    constexpr size_t columns = platform::screenColumns;
    static_assert(columns % 8 == 0);
    uint64_t all = ~uint64_t{0};
    for (size_t i = 0; i < columns; i += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, known + i, sizeof eight);
        all &= eight;
    }
    return all == 0x0101010101010101ULL;
}
// Whether the whole row is known and shows these cells (the row's first).
inline bool rowShows(const Shown& shown, int row, const uint8_t* wanted) {
    const size_t at = shownIndex(1, row);
    constexpr size_t columns = platform::screenColumns;
    return std::memcmp(&shown.cells[2 * at], wanted, 2 * columns) == 0 &&
           allKnown(&shown.known[at]);
}

} // namespace terminal
