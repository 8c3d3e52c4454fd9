// Whether the program can run on the terminal it was started on, decided
// before anything is sent to it.
#pragma once

#include <string>

namespace terminal {

// When standard output is a terminal and standard input is not one (echo |
// docview), keys come from the controlling terminal, as with less: it takes
// standard input's place.
void keysFromControllingTerminal();

// Empty when standard input and output are a terminal of a known type that
// can place the cursor, whose description it leaves loaded for the
// display; otherwise what is wrong, in one line.
std::string whyUnusable();

} // namespace terminal
