#include "platform/terminal/band.hpp"

#include "platform/platform.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace terminal {

namespace {

constexpr int columns = platform::screenColumns;

// Running sums and facts by row, index 0 before the first row.
template <typename T> using ByRow = std::array<T, platform::maxScreenRows + 1>;

// A row as the cell buffer holds it, a cell (glyph, then attribute) to an
// element, so that the compiler compares rows many cells at a time.
using RowWords = std::array<uint16_t, columns>;

RowWords wantedRow(const uint8_t* cells, int row) {
    RowWords words;
    std::memcpy(words.data(), platform::cellAt(cells, 1, row), sizeof words);
    return words;
}

// The same of a shown row; false when a cell of it is not known.
bool shownRow(const Shown& shown, int row, RowWords& words) {
    std::memcpy(words.data(), shownCell(shown, 1, row), sizeof words);
    return std::memchr(&shown.known[shownIndex(1, row)], 0, columns) == nullptr;
}

// The cells that differ between two rows.
int differentCells(const RowWords& from, const RowWords& to) {
    int count = 0;
    for (size_t i = 0; i < from.size(); ++i)
        count += from[i] != to[i] ? 1 : 0;
    return count;
}

uint64_t hashOf(const RowWords& cells) {
    uint64_t hash = 14695981039346656037ULL; // FNV-1a, four cells at a time
    for (size_t i = 0; i < cells.size(); i += 4) {
        uint64_t word = 0;
        std::memcpy(&word, &cells[i], sizeof word);
        hash = (hash ^ word) * 1099511628211ULL;
    }
    return hash;
}

// The same where a shown row has cells not known, which always differ.
int differentCells(const Shown& shown, int from, const uint8_t* cells, int to) {
    int count = 0;
    const uint8_t* wanted = platform::cellAt(cells, 1, to);
    for (int col = 1; col <= columns; ++col, wanted += 2)
        count += showsAt(shown, col, from, wanted) ? 0 : 1;
    return count;
}

// The glyph is a cell's first byte, whatever the byte order.
constexpr bool glyphLow = std::endian::native == std::endian::little;
constexpr uint16_t glyphMask = glyphLow ? 0x00FF : 0xFF00;
constexpr uint16_t blankGlyph = glyphLow ? 0x0020 : 0x2000;

// The cells to draw in a row a scroll uncovered, which comes in blank in
// the colours of its blanks, taken to be those of its last cell's: every
// cell but those blanks. A blank in other colours (a window's) is drawn.
int uncoveredCost(const RowWords& row) {
    const uint16_t last = row[columns - 1];
    const bool lastBlank = (last & glyphMask) == blankGlyph;
    int count = 0;
    for (const uint16_t cell : row)
        count += lastBlank && cell == last ? 0 : 1;
    return count;
}

struct Candidate {
    Band band;
    int saving = 0;
};

// Of bands of one shift: more saved wins; of bands that save as much, the
// one that starts higher, then the one that reaches lower (a band reaching
// the last row can scroll by deleting lines).
bool better(const Candidate& candidate, const Candidate& best) {
    if (candidate.saving != best.saving)
        return candidate.saving > best.saving;
    if (candidate.band.top != best.band.top)
        return candidate.band.top < best.band.top;
    return candidate.band.bottom > best.band.bottom;
}

} // namespace

std::optional<FoundBand> findBand(const Shown& shown, const uint8_t* cells, int rows,
                                  bool erasesInColour) {
    // Each row's cost, in cells drawn: in place, and drawn whole (after being
    // uncovered).
    ByRow<int> inPlace{}, whole{};
    // Sized to the screen: the most rows there can be would take 64 kB.
    // Every row is copied in at once, so none is cleared first.
    const auto shownWords =
        std::make_unique_for_overwrite<RowWords[]>(static_cast<size_t>(rows) + 1);
    const auto wantedWords =
        std::make_unique_for_overwrite<RowWords[]>(static_cast<size_t>(rows) + 1);
    ByRow<bool> shownKnown{};
    ByRow<uint64_t> shownHash{}, wantedHash{};
    for (int row = 1; row <= rows; ++row) {
        wantedWords[row] = wantedRow(cells, row);
        shownKnown[row] = shownRow(shown, row, shownWords[row]);
        shownHash[row] = hashOf(shownWords[row]);
        wantedHash[row] = hashOf(wantedWords[row]);
    }
    // A moved row costs the cells that differ from the row wanted where it
    // lands: none where the rows are the same, as most of a band's are.
    auto movedCost = [&](int from, int to) {
        if (!shownKnown[from])
            return differentCells(shown, from, cells, to);
        if (shownHash[from] == wantedHash[to] && shownWords[from] == wantedWords[to])
            return 0;
        return differentCells(shownWords[from], wantedWords[to]);
    };
    for (int row = 1; row <= rows; ++row) {
        inPlace[row] = movedCost(row, row);
        whole[row] = erasesInColour ? uncoveredCost(wantedWords[row]) : columns;
    }
    // Only shifts by which some row moved unchanged, as the rows' hashes
    // tell, are weighed: [shift + rows]. A row that costs nothing to draw
    // (a blank one where erasing is in colour) saves nothing by moving. The
    // wanted rows are chained by the top bits of their hashes, so that each
    // shown row meets only those it may equal.
    std::vector<bool> anchored(static_cast<size_t>(2 * rows + 1));
    constexpr int hashBits = 6;
    std::array<int, 1 << hashBits> firstWithBits{}; // 0: none
    ByRow<int> nextWithBits{};
    auto bitsOf = [](uint64_t hash) { return static_cast<size_t>(hash >> (64 - hashBits)); };
    for (int to = 1; to <= rows; ++to)
        if (whole[to] > 0) {
            nextWithBits[to] = firstWithBits[bitsOf(wantedHash[to])];
            firstWithBits[bitsOf(wantedHash[to])] = to;
        }
    for (int from = 1; from <= rows; ++from)
        for (int to = shownKnown[from] ? firstWithBits[bitsOf(shownHash[from])] : 0; to != 0;
             to = nextWithBits[to])
            if (shownHash[from] == wantedHash[to]) {
                const int slot = from - to + rows;
                anchored[static_cast<size_t>(slot)] = true;
            }
    // For a band of rows top..bottom scrolled by shift, the cells saved are
    // those of its moved rows (in place less moved) and of its uncovered
    // rows (in place less whole). As running sums: moved[k] of the first k
    // rows moved by this shift, uncovered[k] of the first k rows uncovered.
    Candidate best;
    ByRow<int> moved{}, uncovered{};
    for (int row = 1; row <= rows; ++row)
        uncovered[row] = uncovered[row - 1] + inPlace[row] - whole[row];
    for (int shift = -(rows - 1); shift <= rows - 1; ++shift) {
        const int slot = shift + rows;
        if (shift == 0 || !anchored[static_cast<size_t>(slot)])
            continue;
        const int distance = shift > 0 ? shift : -shift;
        Candidate forShift;
        for (int row = 1; row <= rows; ++row) {
            const int from = row + shift;
            moved[row] = moved[row - 1] +
                         (from >= 1 && from <= rows ? inPlace[row] - movedCost(from, row) : 0);
        }
        if (shift > 0) {
            // Up: rows top..bottom-distance moved, then the uncovered ones.
            // For each bottom the best top is where moved[top - 1] is least.
            int least = 0; // the k of the least moved[k] so far, k <= bottom - distance - 1
            for (int bottom = distance + 1; bottom <= rows; ++bottom) {
                const int k = bottom - distance - 1;
                if (moved[k] < moved[least])
                    least = k;
                const Candidate candidate{{least + 1, bottom, shift},
                                          moved[bottom - distance] - moved[least] +
                                              uncovered[bottom] - uncovered[bottom - distance]};
                if (better(candidate, forShift))
                    forShift = candidate;
            }
        } else {
            // Down: the uncovered rows top..top+distance-1, then the moved
            // ones. For each top the best bottom is where moved[bottom] is
            // most, the lowest of equals.
            ByRow<int> most{}; // most[k]: the bottom >= k of the most moved[bottom]
            most[rows] = rows;
            for (int k = rows - 1; k >= 1; --k)
                most[k] = moved[k] > moved[most[k + 1]] ? k : most[k + 1];
            for (int top = 1; top + distance <= rows; ++top) {
                const int bottom = most[top + distance];
                const Candidate candidate{{top, bottom, shift},
                                          uncovered[top + distance - 1] - uncovered[top - 1] +
                                              moved[bottom] - moved[top + distance - 1]};
                if (better(candidate, forShift))
                    forShift = candidate;
            }
        }
        // Of shifts that save as much, the first.
        if (forShift.saving > best.saving)
            best = forShift;
    }
    if (best.saving <= 0)
        return std::nullopt;
    return FoundBand{best.band, best.saving};
}

} // namespace terminal
