#include "band.hpp"

#include <array>

namespace terminal {

namespace {

constexpr int rows = platform::screenRows, columns = platform::screenColumns;

// Cells of shown row `from` that differ from new row `to`.
int rowDifference(const Shown& shown, const uint8_t* cells, int from, int to) {
    int count = 0;
    for (int col = 1; col <= columns; ++col) {
        const ShownCell& cell = shownAt(shown, col, from);
        const uint8_t* wanted = cells + 2 * ((to - 1) * columns + (col - 1));
        if (!cell.known || cell.glyph != wanted[0] || cell.attribute != wanted[1])
            ++count;
    }
    return count;
}

int nonBlanks(const uint8_t* cells, int row) {
    int count = 0;
    for (int col = 1; col <= columns; ++col)
        if (cells[2 * ((row - 1) * columns + (col - 1))] != ' ')
            ++count;
    return count;
}

} // namespace

std::optional<Band> findBand(const Shown& shown, const uint8_t* cells, bool erasesInColour) {
    // difference[from][to], and running sums over rows (index 0 is 0) of
    // the cost of each row drawn in place and drawn after being uncovered.
    std::array<std::array<int, rows + 1>, rows + 1> difference{};
    std::array<int, rows + 1> inPlace{}, uncovered{};
    for (int from = 1; from <= rows; ++from)
        for (int to = 1; to <= rows; ++to)
            difference[from][to] = rowDifference(shown, cells, from, to);
    for (int row = 1; row <= rows; ++row) {
        inPlace[row] = inPlace[row - 1] + difference[row][row];
        uncovered[row] = uncovered[row - 1] + (erasesInColour ? nonBlanks(cells, row) : columns);
    }
    std::optional<Band> best;
    int bestSaving = 0;
    for (int shift = -(rows - 1); shift <= rows - 1; ++shift) {
        if (shift == 0)
            continue;
        const int distance = shift > 0 ? shift : -shift;
        // moved[row]: running sum of the cost of new row `row` drawn over
        // the shown row that the scroll brings there.
        std::array<int, rows + 1> moved{};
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
