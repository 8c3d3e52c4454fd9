// Which band of rows a frame scrolls, for the moves a viewer makes.
#include "platform/terminal/band.hpp"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace terminal {

// For failure messages.
std::ostream& operator<<(std::ostream& out, const Band& band) {
    return out << "rows " << band.top << ".." << band.bottom << " by " << band.shift;
}

namespace {

constexpr int screenRows = 25, screenColumns = 80;
using Cells = std::array<uint8_t, 2 * screenRows * screenColumns>;

// Line n + edited is line n with its first letter changed.
constexpr int edited = 10000;

// Line n of a made-up document in yellow on blue: letters of its own, a
// length of its own.
void putLine(Cells& cells, int row, int n) {
    std::minstd_rand letters(static_cast<unsigned>(n % edited));
    std::string text(20 + letters() % 50, ' ');
    for (char& letter : text)
        letter = static_cast<char>('a' + letters() % 26);
    if (n >= edited)
        text[0] = 'Z';
    for (int col = 1; col <= screenColumns; ++col) {
        const int index = 2 * ((row - 1) * screenColumns + col - 1);
        uint8_t* cell = &cells[static_cast<size_t>(index)];
        cell[0] = col <= static_cast<int>(text.size()) ? static_cast<uint8_t>(text[col - 1]) : ' ';
        cell[1] = 0x1E;
    }
}

// Rows 1-3 a status bar the same in both; below, line numbers.
Cells screenOf(const std::array<int, screenRows + 1>& lineOfRow) {
    Cells cells{};
    for (int row = 1; row <= screenRows; ++row)
        putLine(cells, row, row <= 3 ? 1000 + row : lineOfRow[static_cast<size_t>(row)]);
    return cells;
}

Shown shownAs(const Cells& cells) {
    Shown shown;
    shown.needsClear = false;
    shown.cells.assign(cells.begin(), cells.end());
    shown.known.assign(shown.known.size(), 1);
    return shown;
}

// The line numbers of rows 4 to 25, from a function of the row.
template <typename LineOf> std::array<int, screenRows + 1> lines(LineOf lineOf) {
    std::array<int, screenRows + 1> result{};
    for (int row = 4; row <= screenRows; ++row)
        result[static_cast<size_t>(row)] = lineOf(row);
    return result;
}

struct BandCase {
    const char* name;
    std::array<int, screenRows + 1> before, after;
    std::optional<Band> band;
};

TEST(FindBand, FindsTheRowsThatMoved) {
    auto row = [](int r) { return r; };
    const BandCase cases[] = {
        {"one line down the document", lines(row), lines([](int r) { return r + 1; }),
         Band{4, 25, 1}},
        {"one line up the document", lines(row), lines([](int r) { return r - 1; }),
         Band{4, 25, -1}},
        {"three lines down", lines(row), lines([](int r) { return r + 3; }), Band{4, 25, 3}},
        {"a new page", lines(row), lines([](int r) { return r + 500; }), std::nullopt},
        {"nothing moved", lines(row), lines(row), std::nullopt},
        {"a shift with one row edited", lines(row),
         lines([](int r) { return r == 12 ? 900 : r + 1; }), Band{4, 25, 1}},
        {"a band in mid-screen", lines(row),
         lines([](int r) { return r >= 8 && r <= 16 ? r + 2 : r; }), Band{8, 18, 2}},
        {"a band in mid-screen moved down", lines(row),
         lines([](int r) { return r >= 10 && r <= 20 ? r - 1 : r; }), Band{9, 20, -1}},
        // More rows moved unchanged by one, more cells saved by the other.
        {"the shift of most unchanged rows saves less", lines(row), lines([](int r) {
             if (r <= 9)
                 return r + 1;
             return r % 4 == 0 ? r + 2 : r + 2 + edited;
         }),
         Band{6, 25, 2}},
    };
    for (const BandCase& c : cases) {
        const Cells before = screenOf(c.before), after = screenOf(c.after);
        const std::optional<FoundBand> found =
            findBand(shownAs(before), after.data(), screenRows, true);
        EXPECT_EQ(found ? std::optional(found->band) : std::nullopt, c.band) << c.name;
    }
}

// A window opened over the text is blanks in colours of its own, which a
// scrolled-in row would have to draw as much as its text. Rows 14 and 15
// repeat rows 5 and 6 (the two sides of a box), so a scroll by 9 would find
// rows it moves unchanged: it must still not win.
TEST(FindBand, AWindowInColoursOfItsOwnIsDrawnInPlace) {
    const auto boxed = lines([](int r) { return r == 14 || r == 15 ? r - 9 : r; });
    const Cells before = screenOf(boxed);
    Cells after = before;
    for (int row = 8; row <= 15; ++row)
        for (int col = 21; col <= 60; ++col) {
            uint8_t* cell = &after[2 * static_cast<size_t>((row - 1) * screenColumns + col - 1)];
            cell[0] = ' ';
            cell[1] = 0x70;
        }
    const std::optional<FoundBand> found =
        findBand(shownAs(before), after.data(), screenRows, true);
    EXPECT_EQ(found ? std::optional(found->band) : std::nullopt, std::nullopt);
}

} // namespace
} // namespace terminal
