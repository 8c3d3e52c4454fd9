// Arbitrary bytes as a compiled terminal description (the file that
// TERMINFO or ~/.terminfo may point at): read without reading outside it,
// every string found lies in the file and ends there, and putting numbers
// in and padding a string give output bounded by the string's length.
#include "check.hpp"
#include "platform/terminal/description.hpp"
#include "platform/terminal/padding.hpp"
#include "platform/terminal/parameters.hpp"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace terminal::terminfo;
    const std::optional<Description> d =
        parseDescription(std::string(reinterpret_cast<const char*>(data), size));
    if (!d)
        return 0;
    const PaddingRule line{38400, '\0', false};
    constexpr size_t longestPadding = 4266; // a second at 38400 baud
    for (int index = 0; index < d->stringCount; ++index) {
        const char* text = string(*d, index);
        if (text == nullptr)
            continue;
        const char* end = d->bytes.data() + d->bytes.size();
        check(text >= d->bytes.data() && text < end && std::memchr(text, 0, end - text) != nullptr);
        const std::string_view control(text);
        check(withParameters(control, index, -index).size() <= 64 * control.size());
        check(withPadding(control, line).size() <= control.size() * (longestPadding + 1));
    }
    for (int index = 0; index < d->flagCount + d->numberCount; ++index) {
        static_cast<void>(flag(*d, index));
        check(number(*d, index) >= -1);
    }
    return 0;
}
