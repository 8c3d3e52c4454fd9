#include "platform/terminal/controls.hpp"

#include "platform/platform.hpp"

#include <curses.h>

namespace terminal {

int screenLeft(const Controls& c) {
    return (c.columns - platform::screenColumns) / 2;
}

const std::string& formatted(const Numbered& control, int first, int second) {
    static const std::string none;
    if (control.format.empty())
        return none;
    const uint32_t key = static_cast<uint32_t>(first) << 16 | static_cast<uint32_t>(second);
    const auto [at, isNew] = control.formatted.try_emplace(key);
    if (isNew) {
        const int from = control.places ? 1 : 0;
        const char* text = tiparm(control.format.c_str(), first - from, second - from);
        at->second = text != nullptr ? text : "";
    }
    return at->second;
}

} // namespace terminal
