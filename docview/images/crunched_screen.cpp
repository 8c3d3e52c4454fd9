#include "images/crunched_screen.hpp"

#include "images/crunched_codes.hpp"
#include "platform/platform.hpp"

#include <algorithm>
#include <cstddef>

namespace {

// The decoding state of one call. Positions are cell offsets from the
// destination, so that an image running past the screen never forms a
// pointer outside the buffer; cells at or beyond cellLimit are dropped.
struct Decoder {
    uint8_t* destination;
    size_t cellLimit;
    size_t rowStart = 0;
    size_t writePos = 0;
    uint8_t attr = 0;

    // One block fill of count cells, cut at the end of the screen.
    void fill(size_t count, uint8_t ch) {
        const size_t end = std::min(writePos + count, cellLimit);
        for (size_t cell = writePos; cell < end; ++cell) {
            uint8_t* at = platform::cellAt(destination, static_cast<int>(cell));
            at[0] = ch;
            at[1] = attr;
        }
        writePos += count;
    }
};

} // namespace

void decodeCrunchedScreen(const uint8_t* image, uint8_t* destination, uint16_t length) {
    const uint8_t* screenEnd = platform::screenBuffer() + 2 * platform::screenCells();
    Decoder d{destination, destination < screenEnd ? size_t(screenEnd - destination) / 2 : 0};

    size_t taken = 0;
    while (taken < length) {
        const uint8_t b = image[taken++];
        if (b >= crunched::firstLiteral) {
            d.fill(1, b);
        } else if (b <= crunched::lastForeground) {
            d.attr = uint8_t((d.attr & 0xF0) | b);
        } else if (b <= crunched::lastBackground) {
            d.attr = uint8_t((d.attr & 0x8F) | ((b - crunched::backgroundBase) << 4));
        } else if (b == crunched::newRow) {
            d.rowStart += platform::screenColumns;
            d.writePos = d.rowStart;
        } else if (b == crunched::blankRun) {
            if (length - taken < 1)
                break; // cut off by the end of the image
            d.fill(size_t(image[taken]) + 1, crunched::blank);
            taken += 1;
        } else if (b == crunched::cellRun) {
            if (length - taken < 2)
                break;
            d.fill(size_t(image[taken]) + 1, image[taken + 1]);
            taken += 2;
        } else if (b == crunched::toggleBlink) {
            d.attr ^= 0x80;
        }
        // The codes between the toggle and the literals do nothing.
    }
}
