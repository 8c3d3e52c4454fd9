// Whether the program can run on the terminal it was started on, decided
// before anything is sent to it.
#pragma once

#include <string>

namespace terminal {

// Empty when standard input and output are a terminal of a known type that
// can place the cursor, whose description it leaves loaded for the
// display; otherwise what is wrong, in one line.
std::string whyUnusable();

} // namespace terminal
