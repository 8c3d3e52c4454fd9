// Finding a band of rows whose content moved up or down between what the
// terminal shows and the new cells, so that the terminal can move it
// instead of having every row drawn anew.
#pragma once

#include "platform/terminal/shown.hpp"

#include <cstdint>
#include <optional>

namespace terminal {

// Rows top to bottom (1-based) scroll by shift rows: up when positive, down
// when negative. The rows the scroll uncovers come in blank.
struct Band {
    int top = 0, bottom = 0, shift = 0;
    bool operator==(const Band&) const = default;
};

struct FoundBand {
    Band band;
    int cellsSaved = 0; // of those drawing in place would draw
};

// The band whose scroll leaves the fewest cells to draw, if one leaves
// fewer than drawing in place, of the shifts by which some row not shown
// already moved unchanged (found by the rows' hashes). erasesInColour: uncovered rows come in blank
// in the current colours, so their blanks need no drawing. Both hold a screen of this many rows.
std::optional<FoundBand> findBand(const Shown& shown, const uint8_t* cells, int rows,
                                  bool erasesInColour);

} // namespace terminal
