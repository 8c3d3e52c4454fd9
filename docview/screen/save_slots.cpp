// Saved backgrounds (six numbered slots), frames, clearing and closing.
#include "platform/platform.hpp"
#include "screen/fatal.hpp"
#include "screen/screen.hpp"
#include "screen/text_window.hpp"

#include <cstddef>
#include <new>

namespace {

constexpr int16_t slotCount = 6;

struct SaveSlot {
    uint8_t* buffer = nullptr;
    bool inUse = false;
};

// Index 0 stands for "no slot" and is never used.
SaveSlot slots[slotCount + 1];

constexpr uint8_t upperHalfBlock = 0xDF;
constexpr uint8_t lowerHalfBlock = 0xDC;

} // namespace

void releaseSaveSlot(int16_t slot) {
    if (slot < 1 || slot > slotCount)
        return;
    delete[] slots[slot].buffer;
    slots[slot] = SaveSlot{};
}

void TextWindow::open(Saving saving) {
    if (saving == Saving::background) {
        // Taking a second slot would leave the first in use for the rest of
        // the run, so a window that already holds one is refused.
        if (slot != 0)
            return;
        int16_t free = 1;
        while (free <= slotCount && slots[free].inUse)
            ++free;
        if (free > slotCount)
            fatalError("ERROR: Unknown error!");

        const int columns = width + 2;
        const int rows = height + 2;
        uint8_t* buffer = new (std::nothrow) uint8_t[2 * static_cast<size_t>(columns * rows)];
        if (buffer == nullptr)
            fatalError("ERROR: Not enuff memory!");

        uint8_t* out = buffer;
        for (int16_t r = y; r <= bottom; ++r)
            for (int16_t c = x; c <= right; ++c) {
                const int16_t cell = screenCell(c, r);
                *out++ = cellChar(cell);
                *out++ = cellAttr(cell);
            }
        slots[free] = {buffer, true};
        slot = free;
    }
    drawFrame();
}

void TextWindow::drawFrame() {
    // The edges go through ScreenWindow, whose coordinates are screen
    // coordinates; this window's write position stays where it is.
    for (int16_t i = 0; i < width; ++i)
        ScreenWindow.putCharColoured(upperHalfBlock, static_cast<int16_t>(x + 1 + i), y,
                                     colour::white, bg);
    for (int16_t i = 0; i < width; ++i)
        ScreenWindow.putCharColoured(lowerHalfBlock, static_cast<int16_t>(x + 1 + i), bottom,
                                     colour::darkGrey, bg);
    clear();
}

void TextWindow::clear() {
    for (int16_t r = 1; r <= height; ++r)
        for (int16_t c = 1; c <= width; ++c)
            putChar(' ', c, r);
}

void TextWindow::close() {
    // A window opened without saving has nothing to put back.
    if (slot < 1 || slot > slotCount || !slots[slot].inUse)
        return;
    const uint8_t* in = slots[slot].buffer;
    for (int16_t r = y; r <= bottom; ++r)
        for (int16_t c = x; c <= right; ++c) {
            setCell(screenCell(c, r), in[0], in[1]);
            in += 2;
        }
    releaseSaveSlot(slot);
    slot = 0;
}
