#include "band.hpp"

#include "platform/platform.hpp"

#include <array>
#include <vector>

namespace terminal {

namespace {

constexpr int columns = platform::screenColumns;

// A row's cells as numbers: glyph and attribute, or one no cell has for a
// cell not known, so that rows compare in a tight loop.
using RowCells = std::array<uint32_t, columns>;
constexpr uint32_t unknownCell = 0x10000;

int rowDifference(const RowCells& from, const RowCells& to) {
    int count = 0;
    for (int col = 0; col < columns; ++col)
        count += from[static_cast<size_t>(col)] != to[static_cast<size_t>(col)] ? 1 : 0;
    return count;
}

int nonBlanks(const uint8_t* cells, int row) {
    int count = 0;
    for (int col = 1; col <= columns; ++col)
        if (cells[2 * platform::cellIndex(col, row)] != ' ')
            ++count;
    return count;
}

} // namespace

std::optional<Band> findBand(const Shown& shown, const uint8_t* cells, int rows,
                             bool erasesInColour) {
    const auto size = static_cast<size_t>(rows + 1);
    // difference[from][to], and running sums over rows (index 0 is 0) of
    // the cost of each row drawn in place and drawn after being uncovered.
    std::vector<std::vector<int>> difference(size, std::vector<int>(size));
    std::vector<int> inPlace(size), uncovered(size);
    std::vector<RowCells> shownRows(size), wantedRows(size);
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= columns; ++col) {
            const ShownCell& cell = shownAt(shown, col, row);
            const uint8_t* wanted = cells + 2 * platform::cellIndex(col, row);
            shownRows[row][static_cast<size_t>(col - 1)] =
                cell.known ? static_cast<uint32_t>(cell.glyph | cell.attribute << 8) : unknownCell;
            wantedRows[row][static_cast<size_t>(col - 1)] =
                static_cast<uint32_t>(wanted[0] | wanted[1] << 8);
        }
    for (int from = 1; from <= rows; ++from)
        for (int to = 1; to <= rows; ++to)
            difference[from][to] = rowDifference(shownRows[from], wantedRows[to]);
    for (int row = 1; row <= rows; ++row) {
        inPlace[row] = inPlace[row - 1] + difference[row][row];
        uncovered[row] = uncovered[row - 1] + (erasesInColour ? nonBlanks(cells, row) : columns);
    }
    std::optional<Band> best;
    int bestSaving = 0;
    std::vector<int> moved(size);
    for (int shift = -(rows - 1); shift <= rows - 1; ++shift) {
        if (shift == 0)
            continue;
        const int distance = shift > 0 ? shift : -shift;
        // moved[row]: running sum of the cost of new row `row` drawn over
        // the shown row that the scroll brings there.
        for (int row = 1; row <= rows; ++row) {
            const int from = row + shift;
            moved[row] =
                moved[row - 1] + (from >= 1 && from <= rows ? difference[from][row] : columns);
        }
        for (int top = 1; top <= rows; ++top)
            // From the bottom up, so that of bands that save as much the one
            // reaching the last row wins: it can scroll by deleting lines.
            for (int bottom = rows; bottom > top + distance - 1; --bottom) {
                const int firstMoved = shift > 0 ? top : top + distance;
                const int lastMoved = shift > 0 ? bottom - distance : bottom;
                const int firstNew = shift > 0 ? bottom - distance + 1 : top;
                const int lastNew = firstNew + distance - 1;
                const int cost = moved[lastMoved] - moved[firstMoved - 1] + uncovered[lastNew] -
                                 uncovered[firstNew - 1];
                const int saving = inPlace[bottom] - inPlace[top - 1] - cost;
                if (saving > bestSaving) {
                    bestSaving = saving;
                    best = Band{top, bottom, shift};
                }
            }
    }
    return best;
}

} // namespace terminal
