// A terminal's description as the terminfo compiler writes it (term(5)):
// the standard capabilities, each kind in its fixed order, read straight
// from the file's bytes. Only the standard part is read; docview uses no
// extended capability.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace terminal::terminfo {

struct Description {
    std::string bytes;    // the whole file
    size_t flagsAt = 0;   // one byte each
    size_t numbersAt = 0; // little-endian, 2 or 4 bytes each
    size_t offsetsAt = 0; // little-endian 2-byte offsets into the table
    size_t tableAt = 0;   // the strings, each ended by a NUL
    int flagCount = 0, numberCount = 0, stringCount = 0, tableSize = 0;
    int numberSize = 2;
};

// The description in a compiled file; none when the bytes are not one.
std::optional<Description> parseDescription(std::string bytes);

// The description of a terminal type, from the first place that has it:
// $TERMINFO, ~/.terminfo, each of $TERMINFO_DIRS (an empty one stands for
// /usr/share/terminfo), then /etc/terminfo, /lib/terminfo and
// /usr/share/terminfo. None for a type that names a path, or that no
// place has.
std::optional<Description> findDescription(std::string_view type);

// The capabilities by their index in the standard order: a flag that is
// not set is false, an absent number -1, an absent string null.
bool flag(const Description& d, int index);
int number(const Description& d, int index);
const char* string(const Description& d, int index);

} // namespace terminal::terminfo
