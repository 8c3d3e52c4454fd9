#include "platform/terminal/band.hpp"

#include "platform/platform.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace terminal {

namespace {

constexpr int columns = platform::screenColumns;

// Running sums and facts by row, index 0 before the first row.
template <typename T> using ByRow = std::array<T, platform::maxScreenRows + 1>;

// A cell (glyph, then attribute) as one value, whatever the byte order.
uint16_t cellAt(const uint8_t* row, int index) {
    uint16_t cell = 0;
    std::memcpy(&cell, row + 2 * index, sizeof cell);
    return cell;
}

// The cells that differ between two rows, each read as the cell buffer
// holds it; the compiler compares many cells at a time.
int differentCells(const uint8_t* from, const uint8_t* to) {
    int count = 0;
    for (int i = 0; i < columns; ++i)
        count += cellAt(from, i) != cellAt(to, i) ? 1 : 0;
    return count;
}

// The same where a shown row has cells not known, which always differ.
int differentCells(const uint8_t* from, const uint8_t* known, const uint8_t* to) {
    int count = 0;
    for (int i = 0; i < columns; ++i)
        count += known[i] == 0 || cellAt(from, i) != cellAt(to, i) ? 1 : 0;
    return count;
}

// FNV-1a, four cells at a time, in four independent lanes so that the
// multiplications overlap rather than wait for each other.
uint64_t hashOf(const uint8_t* row) {
    constexpr uint64_t prime = 1099511628211ULL;
    static_assert(2 * columns % 32 == 0);
    std::array<uint64_t, 4> lanes{14695981039346656037ULL, 14695981039346656037ULL,
                                  14695981039346656037ULL, 14695981039346656037ULL};
    for (int i = 0; i < 2 * columns; i += 32)
        for (size_t lane = 0; lane < lanes.size(); ++lane) {
            uint64_t word = 0;
            std::memcpy(&word, row + i + 8 * lane, sizeof word);
            lanes[lane] = (lanes[lane] ^ word) * prime;
        }
    return ((lanes[0] * prime ^ lanes[1]) * prime ^ lanes[2]) * prime ^ lanes[3];
}

// The glyph is a cell's first byte, whatever the byte order.
constexpr bool glyphLow = std::endian::native == std::endian::little;
constexpr uint16_t glyphMask = glyphLow ? 0x00FF : 0xFF00;
constexpr uint16_t blankGlyph = glyphLow ? 0x0020 : 0x2000;

// The cells to draw in a row a scroll uncovered, which comes in blank in
// the colours of its blanks, taken to be those of its last cell's: every
// cell but those blanks. A blank in other colours (a window's) is drawn.
int uncoveredCost(const uint8_t* row) {
    const uint16_t last = cellAt(row, columns - 1);
    if ((last & glyphMask) != blankGlyph)
        return columns;
    int count = 0;
    for (int i = 0; i < columns; ++i)
        count += cellAt(row, i) == last ? 0 : 1;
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

// What the search knows of each row: its cells shown and wanted, and its
// cost in cells drawn in place and drawn whole (after being uncovered). Row
// by row, so that the rows of a screen lie together. Only rows 1 to count
// are set: the rest are never read, and clearing them would cost more than
// the search.
struct Row {
    const uint8_t *shown, *wanted;
    const uint8_t* known; // of the shown row; null: every cell known
    uint64_t shownHash, wantedHash;
    int inPlace, whole;
};

struct Rows {
    int count;
    ByRow<Row> at;
};

// A moved row costs the cells that differ from the row wanted where it
// lands: none where the rows are the same, as most of a band's are.
int movedCost(const Rows& rows, int from, int to) {
    if (rows.at[from].known != nullptr)
        return differentCells(rows.at[from].shown, rows.at[from].known, rows.at[to].wanted);
    if (rows.at[from].shownHash == rows.at[to].wantedHash &&
        std::memcmp(rows.at[from].shown, rows.at[to].wanted, 2 * columns) == 0)
        return 0;
    return differentCells(rows.at[from].shown, rows.at[to].wanted);
}

// The band of this shift that saves most, by the order `better` keeps.
// For a band of rows top..bottom scrolled by shift, the cells saved are
// those of its moved rows (in place less moved) and of its uncovered rows
// (in place less whole). As running sums: moved[k] of the first k rows
// moved by this shift, uncovered[k] of the first k rows uncovered.
Candidate bestOfShift(const Rows& rows, const ByRow<int>& uncovered, int shift) {
    const int n = rows.count;
    const int distance = shift > 0 ? shift : -shift;
    ByRow<int> moved;
    moved[0] = 0;
    for (int row = 1; row <= n; ++row) {
        const int from = row + shift;
        moved[row] =
            moved[row - 1] +
            (from >= 1 && from <= n ? rows.at[row].inPlace - movedCost(rows, from, row) : 0);
    }
    Candidate forShift;
    if (shift > 0) {
        // Up: rows top..bottom-distance moved, then the uncovered ones.
        // For each bottom the best top is where moved[top - 1] is least.
        int least = 0; // the k of the least moved[k] so far, k <= bottom - distance - 1
        for (int bottom = distance + 1; bottom <= n; ++bottom) {
            const int k = bottom - distance - 1;
            if (moved[k] < moved[least])
                least = k;
            const Candidate candidate{{least + 1, bottom, shift},
                                      moved[bottom - distance] - moved[least] + uncovered[bottom] -
                                          uncovered[bottom - distance]};
            if (better(candidate, forShift))
                forShift = candidate;
        }
        return forShift;
    }
    // Down: the uncovered rows top..top+distance-1, then the moved ones.
    // For each top the best bottom is where moved[bottom] is most, the
    // lowest of equals.
    ByRow<int> most; // most[k]: the bottom >= k of the most moved[bottom]
    most[n] = n;
    for (int k = n - 1; k >= 1; --k)
        most[k] = moved[k] > moved[most[k + 1]] ? k : most[k + 1];
    for (int top = 1; top + distance <= n; ++top) {
        const int bottom = most[top + distance];
        const Candidate candidate{{top, bottom, shift},
                                  uncovered[top + distance - 1] - uncovered[top - 1] +
                                      moved[bottom] - moved[top + distance - 1]};
        if (better(candidate, forShift))
            forShift = candidate;
    }
    return forShift;
}

} // namespace

std::optional<FoundBand> findBand(const Shown& shown, const uint8_t* cells, int rowCount,
                                  bool erasesInColour) {
    Rows rows;
    rows.count = rowCount;
    for (int row = 1; row <= rowCount; ++row) {
        rows.at[row].shown = shownCell(shown, 1, row);
        rows.at[row].wanted = platform::cellAt(cells, 1, row);
        const uint8_t* known = &shown.known[shownIndex(1, row)];
        rows.at[row].known = allKnown(known) ? nullptr : known;
        rows.at[row].shownHash = hashOf(rows.at[row].shown);
        rows.at[row].wantedHash = hashOf(rows.at[row].wanted);
    }
    for (int row = 1; row <= rowCount; ++row) {
        rows.at[row].inPlace = movedCost(rows, row, row);
        rows.at[row].whole = erasesInColour ? uncoveredCost(rows.at[row].wanted) : columns;
    }
    // Only shifts by which some row moved unchanged, as the rows' hashes
    // tell, are weighed: [shift + rows], counting the rows. A row that costs
    // nothing to draw (one shown already, a blank one where erasing is in
    // colour) saves nothing by moving: a window opened over a page with
    // blank lines weighs no shift. The wanted rows are chained by the top bits of
    // their hashes, so that each shown row meets only those it may equal.
    static_assert(platform::maxScreenRows <= 255, "a shift's count of rows fits a byte");
    std::array<uint8_t, 2 * platform::maxScreenRows + 1> anchors{};
    constexpr int hashBits = 6;
    std::array<int, 1 << hashBits> firstWithBits{}; // 0: none
    ByRow<int> nextWithBits;                        // set for each row chained, the only ones read
    auto bitsOf = [](uint64_t hash) { return static_cast<size_t>(hash >> (64 - hashBits)); };
    for (int to = 1; to <= rowCount; ++to)
        if (rows.at[to].whole > 0 && rows.at[to].inPlace > 0) {
            nextWithBits[to] = firstWithBits[bitsOf(rows.at[to].wantedHash)];
            firstWithBits[bitsOf(rows.at[to].wantedHash)] = to;
        }
    int mostAnchored = 0; // the slot of most rows, the first of equals; 0: none
    for (int from = 1; from <= rowCount; ++from)
        for (int to = rows.at[from].known == nullptr
                          ? firstWithBits[bitsOf(rows.at[from].shownHash)]
                          : 0;
             to != 0; to = nextWithBits[to])
            if (rows.at[from].shownHash == rows.at[to].wantedHash && from != to) {
                const int slot = from - to + rowCount;
                ++anchors[static_cast<size_t>(slot)];
                if (anchors[static_cast<size_t>(slot)] >
                        anchors[static_cast<size_t>(mostAnchored)] ||
                    (anchors[static_cast<size_t>(slot)] ==
                         anchors[static_cast<size_t>(mostAnchored)] &&
                     slot < mostAnchored))
                    mostAnchored = slot;
            }
    ByRow<int> uncovered;
    uncovered[0] = 0;
    int totalInPlace = 0;
    for (int row = 1; row <= rowCount; ++row) {
        uncovered[row] = uncovered[row - 1] + rows.at[row].inPlace - rows.at[row].whole;
        totalInPlace += rows.at[row].inPlace;
    }
    // No band of a shift saves more than every cell drawn in place less
    // those its uncovered rows draw, which are `distance` rows together:
    // the shift that most rows moved by is weighed first, and a shift whose
    // bound cannot beat the best so far is not weighed at all.
    auto bound = [&](int distance) {
        int window = 0; // the cells the `distance` rows up to `row` draw whole
        for (int row = 1; row <= distance; ++row)
            window += rows.at[row].whole;
        int least = window;
        for (int row = distance + 1; row <= rowCount; ++row) {
            window += rows.at[row].whole - rows.at[row - distance].whole;
            least = std::min(least, window);
        }
        return totalInPlace - least;
    };
    // Of shifts that save as much, the first.
    Candidate best;
    auto weigh = [&](int slot) {
        const int shift = slot - rowCount;
        if (shift == 0 || anchors[static_cast<size_t>(slot)] == 0)
            return;
        const int distance = shift > 0 ? shift : -shift;
        const int most = bound(distance);
        if (most < best.saving || (most == best.saving && shift > best.band.shift))
            return;
        const Candidate forShift = bestOfShift(rows, uncovered, shift);
        if (forShift.saving > best.saving ||
            (forShift.saving == best.saving && forShift.saving > 0 && shift < best.band.shift))
            best = forShift;
    };
    weigh(mostAnchored);
    for (int slot = 1; slot < 2 * rowCount; ++slot)
        if (slot != mostAnchored)
            weigh(slot);
    if (best.saving <= 0)
        return std::nullopt;
    return FoundBand{best.band, best.saving};
}

} // namespace terminal
