#include "platform/terminal/controls.hpp"

#include "platform/terminal/parameters.hpp"

namespace terminal {

namespace {

void place(KeptStrings& strings, uint32_t key, uint32_t at) {
    const size_t slots = strings.keys.size();
    size_t slot = keptSlot(key, slots);
    while (strings.keys[slot] != 0)
        slot = (slot + 1) & (slots - 1);
    strings.keys[slot] = key;
    strings.places[slot] = at;
}

} // namespace

const std::string& keep(KeptStrings& strings, size_t first, size_t second, std::string string) {
    if (!strings.store)
        strings.store.emplace();
    // At most half full, so that a probe ends soon.
    if (2 * (strings.store->size() + 1) > strings.keys.size()) {
        KeptStrings grown;
        const size_t slots = strings.keys.empty() ? 64 : 2 * strings.keys.size();
        grown.keys.assign(slots, 0);
        grown.places.assign(slots, 0);
        for (size_t slot = 0; slot < strings.keys.size(); ++slot)
            if (strings.keys[slot] != 0)
                place(grown, strings.keys[slot], strings.places[slot]);
        strings.keys = std::move(grown.keys);
        strings.places = std::move(grown.places);
    }
    place(strings, keptKey(first, second), static_cast<uint32_t>(strings.store->size()));
    strings.store->push_back(std::move(string));
    return strings.store->back();
}

const std::string& formatAndKeep(const Numbered& control, int first, int second) {
    const int from = control.places ? 1 : 0;
    return keep(control.formatted, static_cast<size_t>(first), static_cast<size_t>(second),
                control.format.empty()
                    ? std::string()
                    : terminfo::withParameters(control.format, first - from, second - from));
}

} // namespace terminal
