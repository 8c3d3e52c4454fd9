#include "platform/terminal/controls.hpp"

#include <curses.h>

namespace terminal {

const std::string& keep(KeptStrings& strings, size_t first, size_t second, std::string string) {
    if (first >= strings.byFirst.size())
        strings.byFirst.resize(first + 1);
    std::vector<std::unique_ptr<std::string>>& bySecond = strings.byFirst[first];
    if (second >= bySecond.size())
        bySecond.resize(second + 1);
    bySecond[second] = std::make_unique<std::string>(std::move(string));
    return *bySecond[second];
}

const std::string& formatAndKeep(const Numbered& control, int first, int second) {
    const int from = control.places ? 1 : 0;
    const char* text = control.format.empty()
                           ? nullptr
                           : tiparm(control.format.c_str(), first - from, second - from);
    return keep(control.formatted, static_cast<size_t>(first), static_cast<size_t>(second),
                text != nullptr ? text : "");
}

} // namespace terminal
