#include "encoder.hpp"

#include "images/crunched_codes.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using crunched::backgroundBase;
using crunched::blank;
using crunched::blankRun;
using crunched::cellRun;
using crunched::newRow;
using crunched::toggleBlink;

constexpr int maxRun = 256;
constexpr int cells = artColumns * artRows;

void checkRowsEndEarlyOnly(const ArtScreen& screen) {
    for (int row = 0; row < artRows; ++row) {
        bool untouchedSeen = false;
        for (int col = 0; col < artColumns; ++col) {
            const bool touched = screen[row * artColumns + col].touched;
            if (touched && untouchedSeen)
                throw std::invalid_argument("row " + std::to_string(row + 1) + ", column " +
                                            std::to_string(col + 1) +
                                            ": drawn after an untouched cell");
            untouchedSeen = !touched;
        }
    }
}

void changeAttr(std::vector<uint8_t>& out, uint8_t& attr, uint8_t wanted) {
    if ((attr & 0x0F) != (wanted & 0x0F))
        out.push_back(wanted & 0x0F);
    if ((attr & 0x70) != (wanted & 0x70))
        out.push_back(uint8_t(backgroundBase + ((wanted >> 4) & 0x07)));
    if ((attr & 0x80) != (wanted & 0x80))
        out.push_back(toggleBlink);
    attr = wanted;
}

// Cells from index on that are the same as it, up to one run's worth.
int sameCells(const ArtScreen& screen, int index) {
    const ArtCell& first = screen[index];
    int count = 1;
    while (count < maxRun && index + count < cells) {
        const ArtCell& next = screen[index + count];
        if (!next.touched || next.ch != first.ch || next.attr != first.attr)
            break;
        ++count;
    }
    return count;
}

// Writes count equal cells the shortest way and returns how many it wrote:
// literals cost a byte a cell, a blank run two bytes, any other run three;
// characters below the literals can only be written by a run.
int writeCells(std::vector<uint8_t>& out, uint8_t ch, int count) {
    const int literalLimit = ch == blank ? 2 : 3;
    if (ch >= crunched::firstLiteral && count <= literalLimit) {
        out.insert(out.end(), size_t(count), ch);
    } else if (ch == blank) {
        out.insert(out.end(), {blankRun, uint8_t(count - 1)});
    } else {
        out.insert(out.end(), {cellRun, uint8_t(count - 1), ch});
    }
    return count;
}

} // namespace

std::vector<uint8_t> crunchScreen(const ArtScreen& screen) {
    checkRowsEndEarlyOnly(screen);

    std::vector<uint8_t> out{15, backgroundBase};
    uint8_t attr = 0x0F;
    int rowStart = 0; // the row the decoder's row start is on
    int pos = 0;      // the cell the decoder writes next
    while (true) {
        if (pos < cells && screen[pos].touched) {
            // Touched cells run on in reading order, also across the end
            // of a full row, so runs may span rows.
            changeAttr(out, attr, screen[pos].attr);
            pos += writeCells(out, screen[pos].ch, sameCells(screen, pos));
            continue;
        }
        // The rest of this row is untouched: go on at the next row that
        // starts with a touched cell, or past the screen.
        int target = pos / artColumns + 1;
        while (target < artRows && !screen[target * artColumns].touched)
            ++target;
        target = std::min(target, artRows);
        out.insert(out.end(), size_t(target - rowStart), newRow);
        rowStart = target;
        pos = target * artColumns;
        if (target == artRows)
            break;
    }
    out.push_back(0);
    return out;
}
