// The line editor on arbitrary key streams: the text it hands back is never
// longer than its field, and it reads no byte beyond its buffers.
#include "check.hpp"
#include "input/line_editor.hpp"
#include "platform/virtual_platform.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const int16_t fieldWidth = static_cast<int16_t>(data[0] % 81 + 1);
    const bool padResult = (data[1] & 1) != 0;
    const size_t textLength = std::min<size_t>(data[2] % (fieldWidth + 1), size - 3);

    std::vector<char> text(static_cast<size_t>(fieldWidth) + 1, '\0');
    std::memcpy(text.data(), data + 3, textLength);
    text[textLength] = '\0';

    virtualPlatform::reset();
    // Two bytes a key: its kind (control, extended, typed) and its code.
    for (size_t i = 3 + textLength; i + 1 < size; i += 2)
        virtualPlatform::pushKey(static_cast<Key>((data[i] % 3) << 8 | data[i + 1]));

    TextWindow window(0, 10, 40, 5, 0, 7);
    try {
        editLine(window, text.data(), {5, 2, fieldWidth}, {colour::yellow, colour::red, lightShade},
                 padResult);
    } catch (const virtualPlatform::ScriptEnded&) {
        return 0;
    }
    const size_t length = std::strlen(text.data());
    check(length <= static_cast<size_t>(fieldWidth));
    check(!padResult || length == static_cast<size_t>(fieldWidth));
    return 0;
}
