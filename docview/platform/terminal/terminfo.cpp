#include "terminfo.hpp"

#include <curses.h>

namespace terminal::terminfo {

// Only names of string capabilities are asked for, so an absent one is null.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string capability(const char* name, int parameter) {
    const char* format = tigetstr(name);
    return format == nullptr ? std::string() : std::string(tiparm(format, parameter));
}

} // namespace terminal::terminfo
