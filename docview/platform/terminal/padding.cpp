// On its own because term.h defines names such as `columns` and `lines`
// as macros.
#include "platform/terminal/padding.hpp"

#include <curses.h>
#include <term.h>

namespace terminal::terminfo {

namespace {

// tputs hands over one byte at a time, with no room for a destination.
std::string* padded = nullptr;

int appendPadded(int byte) {
    padded->push_back(static_cast<char>(byte));
    return byte;
}

} // namespace

std::string withPadding(const char* control) {
    if (control == nullptr)
        return {};
    std::string bytes;
    padded = &bytes;
    (void)tputs(control, 1, appendPadded);
    padded = nullptr;
    return bytes;
}

} // namespace terminal::terminfo
