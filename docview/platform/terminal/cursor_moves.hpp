// The shortest way to take the terminal's cursor to a cell, from where it
// is: an absolute move (cup), or moves along each axis (cr, hpa, vpa, and
// cud1, cuu1, cuf1, cub1 or their counted forms). Ways are weighed by their
// length before any of them is written out.
#pragma once

#include "platform/terminal/controls.hpp"

#include <array>
#include <cstddef>
#include <string>

namespace terminal {

// Where the terminal's cursor is and what it draws in: column and row
// 1-based, 0 when not known; attribute -1 when not known.
struct Pen {
    int col = 0, row = 0;
    int attribute = -1;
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

// The control sent once; not possible when it is empty.
Steps sent(const std::string& control);

// A control done n times: the single one repeated or its counted form,
// whichever is shorter; not possible when the terminal has neither.
Steps timesN(const std::string& single, const Numbered& counted, int n);

void append(std::string& bytes, const Steps& steps);

} // namespace terminal
