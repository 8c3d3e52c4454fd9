// The shortest way to take the terminal's cursor to a cell, from where it
// is: an absolute move (cup), or moves along each axis (cr, hpa, vpa, and
// cud1, cuu1, cuf1, cub1 or their counted forms).
#pragma once

#include "controls.hpp"

#include <string>
#include <vector>

namespace terminal {

// Where the terminal's cursor is and what it draws in: column and row
// 1-based, 0 when not known; attribute -1 when not known.
struct Pen {
    int col = 0, row = 0;
    int attribute = -1;
};

// Both 1-based, on the screen.
std::string cheapestMove(const Pen& pen, int col, int row, const Controls& controls);

// A control done n times: the single one repeated or its counted form
// ([n]), whichever is shorter; empty when the terminal has neither.
std::string timesN(const std::string& single, const std::vector<std::string>& counted, int n);

} // namespace terminal
