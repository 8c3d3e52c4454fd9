// Strings of the terminal's description (loaded by the start-up check).
#pragma once

#include <string>

namespace terminal::terminfo {

// A string capability by its terminfo name; empty when the terminal has none.
std::string capability(const char* name);

// A string capability with one number put in, as setaf takes a colour.
std::string capability(const char* name, int parameter);

} // namespace terminal::terminfo
