// The shortest way to take the terminal's cursor to a cell, from where it
// is: an absolute move (cup), or moves along each axis (cr, hpa, vpa, and
// cud1, cuu1, cuf1, cub1 or their counted forms). Ways are weighed by their
// length before any of them is written out. A move down or up never leaves
// the scroll region across its bottom or top: there a line feed or a
// reverse index would scroll it, and the counted moves stop.
#pragma once

#include "platform/terminal/controls.hpp"

#include <array>
#include <cstddef>
#include <string>

namespace terminal {

// The terminal's scroll region and its left and right margins, on the
// terminal, 1-based and inclusive; 0 where it reaches the terminal's edge.
// Line feeds at its bottom, indexes and line operations act inside it.
struct Region {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const Region&) const = default;
};

int regionTop(const Region& region);
int regionBottom(const Region& region, const Controls& controls);
int regionLeft(const Region& region);
int regionRight(const Region& region, const Controls& controls);

// Where the terminal's cursor is and what it draws in: column and row
// 1-based, 0 when not known; attribute -1 when not known; and the region
// the terminal moves and scrolls it in, which stays set from frame to frame.
struct Pen {
    int col = 0, row = 0;
    int attribute = -1;
    Region region;
};

// Controls sent one after the other, each some number of times; size is
// their length in bytes.
struct Steps {
    struct Step {
        const std::string* control = nullptr;
        int times = 0;
    };
    std::array<Step, 3> steps{};
    size_t size = 0;
    bool possible = true; // false: the terminal has no way to do it
};

// Both 1-based, on the terminal. Always possible: every terminal used has cup.
Steps cheapestMove(const Pen& pen, int col, int row, const Controls& controls);

// No move from the pen to a cell of this row is shorter: a bound that
// spares working out moves that cannot win.
size_t leastMoveToRow(const Pen& pen, int row, const Controls& controls);

// The control sent once; not possible when it is empty. Inline, as are
// the counted ones: frames weigh several of each for every move.
inline Steps sent(const std::string& control) {
    Steps steps;
    if (control.empty())
        steps.possible = false;
    else
        steps.steps[0] = {&control, 1};
    steps.size = control.size();
    return steps;
}

// A control done n times: the single one repeated or its counted form,
// whichever is shorter; not possible when the terminal has neither.
inline Steps timesN(const std::string& single, const Numbered& counted, int n) {
    Steps best = sent(formatted(counted, n));
    if (!single.empty() && (!best.possible || single.size() * static_cast<size_t>(n) < best.size)) {
        best = {};
        best.steps[0] = {&single, n};
        best.size = single.size() * static_cast<size_t>(n);
    }
    return best;
}

void append(std::string& bytes, const Steps& steps);

} // namespace terminal
