// Arbitrary ColourStrings at arbitrary positions: the text is copied into a
// block of its exact size, so reading past its terminating zero is caught,
// and no cell outside the screen buffer is written.
#include "platform/virtual_platform.hpp"
#include "screen/text_window.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    auto word = [&](size_t i) { return static_cast<int16_t>(data[i] | (data[i + 1] << 8)); };
    TextWindow window(word(0) % 100, word(2) % 40, static_cast<int16_t>(data[4] % 90), 3,
                      data[5] & 0x0F, data[5] >> 4);
    const int16_t col = static_cast<int16_t>(data[6] % 100);
    const int16_t row = static_cast<int16_t>(data[7] % 40);

    std::vector<char> text(data + 8, data + size);
    text.push_back('\0');
    text.resize(std::strlen(text.data()) + 1); // exact size: nothing readable past the zero
    text.shrink_to_fit();

    virtualPlatform::reset();
    window.writeCoded(text.data(), col, row);
    return 0;
}
