// Any bytes of any length, drawn from any cell: the decoder stays inside the
// screen buffer (AddressSanitizer guards the buffer's ends) and takes no
// byte beyond the image (the image is copied into a block of its exact size).
#include "images/crunched_screen.hpp"
#include "platform/platform.hpp"
#include "platform/virtual_platform.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int startCell = (data[0] | (data[1] << 8)) % platform::screenCells;
    const std::vector<uint8_t> image(data + 2, data + size);
    const uint16_t length = static_cast<uint16_t>(image.size() > 0xFFFF ? 0xFFFF : image.size());

    virtualPlatform::reset();
    uint8_t* screen = platform::screenBuffer();
    decodeCrunchedScreen(image.data(), screen + 2 * startCell, length);

    // Cells before the starting cell are never reached.
    for (int cell = 0; cell < startCell; ++cell)
        if (screen[2 * cell] != 0 || screen[2 * cell + 1] != 0)
            __builtin_trap();
    return 0;
}
