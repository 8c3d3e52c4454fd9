// The one-line text editor field of a window.
#pragma once

#include "screen/text_window.hpp"

#include <cstdint>

// Where a field stands in its window: the column and row of its first cell,
// and its width in cells.
struct FieldPlace {
    int16_t col;
    int16_t row;
    int16_t width;
};

// How a field looks while it is edited: the text and the fill after it in
// these colours.
struct FieldStyle {
    colour::Colour fg;
    colour::Colour bg;
    uint8_t fill;
};

// Lets the user edit text in the field; its buffer holds the longer of the
// text and place.width characters, and the zero. The text is replaced only
// when the editing ends with Enter; with padResult it is padded with blanks
// to the field's width, whatever key ended it. Returns false after Esc.
bool editLine(TextWindow& window, char* text, FieldPlace place, FieldStyle style, bool padResult);
