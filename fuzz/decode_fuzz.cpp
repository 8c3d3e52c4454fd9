// Any bytes of any length, drawn from any cell: the decoder stays inside the
// screen buffer (AddressSanitizer guards the buffer's ends), takes no byte
// beyond the image (the image is copied into a block of its exact size), and
// leaves the screen exactly as a plain reading of the byte code would.
#include "check.hpp"
#include "images/crunched_codes.hpp"
#include "images/crunched_screen.hpp"
#include "platform/platform.hpp"
#include "platform/virtual_platform.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The screen that the image should leave, every cell before the start and
// every cell that no code reaches still zero.
std::vector<uint8_t> expectedScreen(const std::vector<uint8_t>& image, int startCell) {
    std::vector<uint8_t> screen(2 * platform::screenCells(), 0);
    long rowStart = startCell;
    long cell = startCell;
    uint8_t fg = 0, bg = 0;
    bool blink = false;
    auto put = [&](long count, uint8_t ch) {
        for (; count > 0; --count, ++cell) {
            if (cell < platform::screenCells()) {
                screen[2 * cell] = ch;
                screen[2 * cell + 1] = static_cast<uint8_t>(fg | bg << 4 | (blink ? 0x80 : 0));
            }
        }
    };
    for (size_t i = 0; i < image.size(); ++i) {
        const uint8_t code = image[i];
        if (code <= crunched::lastForeground) {
            fg = code;
        } else if (code <= crunched::lastBackground) {
            bg = code - crunched::backgroundBase;
        } else if (code == crunched::newRow) {
            rowStart += platform::screenColumns;
            cell = rowStart;
        } else if (code == crunched::blankRun && i + 1 < image.size()) {
            put(image[++i] + 1, ' ');
        } else if (code == crunched::cellRun && i + 2 < image.size()) {
            put(image[i + 1] + 1, image[i + 2]);
            i += 2;
        } else if (code == crunched::toggleBlink) {
            blink = !blink;
        } else if (code >= crunched::firstLiteral) {
            put(1, code);
        } else if (code == crunched::blankRun || code == crunched::cellRun) {
            break; // a run cut off by the end of the image draws nothing
        }
    }
    return screen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int startCell = (data[0] | (data[1] << 8)) % platform::screenCells();
    const size_t length = std::min<size_t>(size - 2, 0xFFFF);
    const std::vector<uint8_t> image(data + 2, data + 2 + length);

    virtualPlatform::reset();
    uint8_t* screen = platform::screenBuffer();
    decodeCrunchedScreen(image.data(), screen + 2 * startCell, static_cast<uint16_t>(length));

    const std::vector<uint8_t> expected = expectedScreen(image, startCell);
    check(std::memcmp(screen, expected.data(), expected.size()) == 0);
    return 0;
}
