// A control string as it goes to the terminal: the padding in a terminal
// description ($<5>) is not text but a delay, which tputs turns into what
// this terminal needs (pad characters at its speed, or nothing where flow
// control stands in). Needs the terminal description loaded.
#pragma once

#include <string>

namespace terminal::terminfo {

// Empty for a null control.
std::string withPadding(const char* control);

} // namespace terminal::terminfo
