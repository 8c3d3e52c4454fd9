// Saved backgrounds (six numbered slots): opening with a frame, clearing,
// closing, and what a window gives back when it goes.
#include "platform/platform.hpp"
#include "screen/fatal.hpp"
#include "screen/screen.hpp"
#include "screen/text_window.hpp"

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int16_t slotCount = 6;

struct SaveSlot {
    uint8_t* buffer = nullptr;
    bool inUse = false;
    platform::Relayout under; // the relayout of the screen the window covers
};

// Index 0 stands for "no slot" and is never used.
SaveSlot slots[slotCount + 1];

constexpr uint8_t upperHalfBlock = 0xDF;
constexpr uint8_t lowerHalfBlock = 0xDC;

// The covered rectangle's cells to or from a buffer of its size.
void saveArea(uint8_t* buffer, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    for (int16_t r = top; r <= bottom; ++r)
        for (int16_t c = left; c <= right; ++c) {
            const int16_t cell = screenCell(c, r);
            *buffer++ = cellChar(cell);
            *buffer++ = cellAttr(cell);
        }
}

void restoreArea(const uint8_t* buffer, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    for (int16_t r = top; r <= bottom; ++r)
        for (int16_t c = left; c <= right; ++c) {
            setCell(screenCell(c, r), buffer[0], buffer[1]);
            buffer += 2;
        }
}

// While a saved window is open, a new screen size redraws the screen under
// it; the window stays on top as it was, over what it now covers.
platform::Relayout keepOnTop(int16_t slot, int16_t left, int16_t top, int16_t right,
                             int16_t bottom) {
    return [=] {
        const size_t size = 2 * static_cast<size_t>((right - left + 1) * (bottom - top + 1));
        std::vector<uint8_t> window(size);
        saveArea(window.data(), left, top, right, bottom);
        if (slots[slot].under)
            slots[slot].under();
        saveArea(slots[slot].buffer, left, top, right, bottom);
        restoreArea(window.data(), left, top, right, bottom);
    };
}

} // namespace

void releaseSaveSlot(int16_t slot) {
    if (slot < 1 || slot > slotCount)
        return;
    delete[] slots[slot].buffer;
    if (slots[slot].inUse)
        platform::setRelayout(std::move(slots[slot].under));
    slots[slot] = SaveSlot{};
}

// A window that goes leaves what it covers as it is and gives its slot back.
TextWindow::~TextWindow() {
    releaseSaveSlot(slot);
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

        saveArea(buffer, x, y, right, bottom);
        slots[free] = {buffer, true, platform::setRelayout(keepOnTop(free, x, y, right, bottom))};
        slot = free;
    }
    drawFrame();
}

void TextWindow::drawFrame() {
    // The edges go through ScreenWindow, whose coordinates are screen
    // coordinates; this window's write position stays where it is.
    for (int16_t i = 0; i < width; ++i)
        ScreenWindow.putCharColoured(upperHalfBlock, x + 1 + i, y, colour::white, bg);
    for (int16_t i = 0; i < width; ++i)
        ScreenWindow.putCharColoured(lowerHalfBlock, x + 1 + i, bottom, colour::darkGrey, bg);
    clear();
}

void TextWindow::clear() {
    for (int16_t r = 1; r <= height; ++r)
        writePos =
            writeRun(screenCell(x + 1, y + r), nullptr, ' ', width, static_cast<uint8_t>(attr));
}

void TextWindow::close() {
    // A window opened without saving has nothing to put back.
    if (slot < 1 || slot > slotCount || !slots[slot].inUse)
        return;
    restoreArea(slots[slot].buffer, x, y, right, bottom);
    releaseSaveSlot(slot);
    slot = 0;
}
