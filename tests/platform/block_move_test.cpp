// A block move lands the block as it was before the move, however the
// block and its destination overlap.
#include "platform/platform.hpp"
#include "platform/virtual_platform.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One move: an inclusive block in 1-based columns and rows, and the cell its top left corner goes
// to.
struct Move {
    const char* name;
    int left, top, right, bottom, destLeft, destTop;
};

// Every cell different: the glyph tells the column, the attribute the row.
void fillDistinct() {
    // Columns and rows both fit in a byte, so no two cells hold the same pair and a cell taken
    // from the wrong place shows.
    for (int row = 1; row <= platform::screenRows(); ++row)
        for (int col = 1; col <= platform::screenColumns; ++col) {
            uint8_t* cell = platform::cellAt(platform::screenBuffer(), col, row);
            cell[0] = static_cast<uint8_t>(col);
            cell[1] = static_cast<uint8_t>(row);
        }
}

TEST(BlockMove, LandsTheBlockAsItWasWhereverItOverlaps) {
    // Going down or right, a copy that starts at the first cell overwrites source cells before it
    // reads them; going up or left, one that starts at the last cell does. The cases cover both,
    // also within a row.
    const Move moves[] = {
        {"up a row, as the pane scrolls", 1, 4, 80, 25, 1, 3},
        {"down a row", 1, 3, 80, 24, 1, 4},
        {"down three rows, overlapping", 5, 2, 60, 20, 5, 5},
        {"right along its own rows", 1, 1, 70, 25, 6, 1},
        {"left along its own rows", 11, 1, 80, 25, 1, 1},
        {"down and right", 2, 2, 40, 12, 5, 4},
        {"up and left", 10, 10, 79, 24, 3, 8},
        {"apart", 1, 1, 20, 5, 41, 11},
    };
    for (const Move& m : moves) {
        virtualPlatform::reset();
        fillDistinct();
        // The move changes the buffer in place, so the expected contents must be copied out first.
        const std::vector<uint8_t> before(platform::screenBuffer(),
                                          platform::screenBuffer() + 2 * platform::screenCells());
        platform::moveBlock(m.left, m.top, m.right, m.bottom, m.destLeft, m.destTop);
        for (int row = 1; row <= platform::screenRows(); ++row)
            for (int col = 1; col <= platform::screenColumns; ++col) {
                // Traces each cell back to its source. In the move down three rows, cell (5, 5)
                // comes from row 5 - 5 + 2 = 2, while (5, 2) gives row -1, outside the block, and
                // must be unchanged.
                const int fromCol = col - m.destLeft + m.left, fromRow = row - m.destTop + m.top;
                const bool inBlock = fromCol >= m.left && fromCol <= m.right && fromRow >= m.top &&
                                     fromRow <= m.bottom;
                const uint8_t* expected = platform::cellAt(before.data(), inBlock ? fromCol : col,
                                                           inBlock ? fromRow : row);
                const uint8_t* cell = platform::cellAt(platform::screenBuffer(), col, row);
                ASSERT_TRUE(cell[0] == expected[0] && cell[1] == expected[1])
                    << m.name << ": column " << col << ", row " << row;
            }
    }
    virtualPlatform::reset();
}

} // namespace
