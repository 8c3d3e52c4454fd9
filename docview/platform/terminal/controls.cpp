/*
 * Adds a string to a kept table after a look-up has missed. The string goes to the end of the
 * store, its key and index into a slot. Growing rehashes only slots, so returned references stay
 * valid.
 */
#include "platform/terminal/controls.hpp"

#include "platform/terminal/parameters.hpp"

namespace terminal {

namespace {

void place(std::vector<KeptStrings::Slot>& slots, const KeptStrings::Slot& kept) {
    size_t slot = keptSlot(kept.key, slots.size());
    // Ends because keep leaves at least half the slots free.
    while (slots[slot].key != 0)
        slot = (slot + 1) & (slots.size() - 1);
    slots[slot] = kept;
}

} // namespace

const std::string& keep(KeptStrings& strings, size_t first, size_t second, std::string string) {
    if (!strings.store)
        strings.store.emplace();
    // At most half full, so that a probe ends soon.
    if (2 * (strings.store->size() + 1) > strings.slots.size()) {
        // Sizes stay powers of two, as the probe's mask needs; the 33rd string turns 64 slots into
        // 128.
        std::vector<KeptStrings::Slot> grown(strings.slots.empty() ? 64 : 2 * strings.slots.size());
        for (const KeptStrings::Slot& kept : strings.slots)
            if (kept.key != 0)
                place(grown, kept);
        strings.slots = std::move(grown);
    }
    // Must precede push_back: the size is still the new string's index.
    place(strings.slots, {keptKey(first, second), static_cast<uint32_t>(strings.store->size())});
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
