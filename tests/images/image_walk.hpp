// Test helpers: a screen filled with a known cell, and a walk over the
// codes of an image that tells its shape without drawing it.
#pragma once

#include "platform/platform.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the screen holds before decoding, so that every cell an image
// touches shows up as changed.
constexpr uint8_t oldChar = 0x01;
constexpr uint8_t oldAttr = 0xEE;

inline void fillScreen(uint8_t ch = oldChar, uint8_t attr = oldAttr) {
    uint8_t* cells = platform::screenBuffer();
    for (int i = 0; i < platform::screenCells(); ++i) {
        cells[2 * i] = ch;
        cells[2 * i + 1] = attr;
    }
}

struct ImageWalk {
    std::vector<uint8_t> codes; // every code byte, operands left out
    int rowCodes = 0;
    bool endsInsideCode = false;
    long lastCell = -1; // the furthest cell written, as a linear index
};

inline ImageWalk walkImage(const uint8_t* image, size_t length) {
    ImageWalk walk;
    long rowStart = 0, pos = 0;
    auto write = [&](long count) {
        pos += count;
        walk.lastCell = std::max(walk.lastCell, pos - 1);
    };
    for (size_t i = 0; i < length;) {
        const uint8_t b = image[i];
        walk.codes.push_back(b);
        const size_t size = b == 25 ? 2 : b == 26 ? 3 : 1;
        if (i + size > length) {
            walk.endsInsideCode = true;
            break;
        }
        if (b >= 32)
            write(1);
        else if (b == 24) {
            ++walk.rowCodes;
            rowStart += platform::screenColumns;
            pos = rowStart;
        } else if (b == 25 || b == 26)
            write(long(image[i + 1]) + 1);
        i += size;
    }
    return walk;
}
