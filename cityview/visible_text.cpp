/*
 * Walks the text front to back: decode checks and measures the next character, which is then
 * copied unchanged or replaced by a printable name, and its length says how far to advance.
 */
#include "visible_text.hpp"

#include <cstdio>

namespace {

struct Decoded {
    char32_t value;
    std::size_t length; // 0: the byte at the start is not UTF-8
};

// The UTF-8 character at the start of text, in its shortest form only.
Decoded decode(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // Needs at least one byte, which the loop in visibleText ensures.
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // 0x80 to 0xC1 cannot lead: they are continuation bytes or would start overlong forms of
    // ASCII.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) {
        return {0, 0};
    }
    // Drops the lead's length bits: E2 82 AC keeps 2, then grows to 0x82 and 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) {
            return {0, 0};
        }
        value = value << 6 | (byte(at) & 0x3F);
    }
    // Indexed by length: E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {0, 0};
    }
    return {value, length};
}

bool isControlOrFormat(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

} // namespace

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const Decoded decoded = decode(text);
        char name[16];
        if (decoded.length == 0) {
            static_cast<void>(
                std::snprintf(name, sizeof name, "\\x%02X", static_cast<unsigned char>(text[0])));
            shown += name;
        } else if (isControlOrFormat(decoded.value)) {
            static_cast<void>(
                std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(decoded.value)));
            shown += name;
        } else {
            shown += text.substr(0, decoded.length);
        }
        // A bad byte is skipped alone, so in E2 41 the A after the broken sequence still shows.
        text.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
    }
    return shown;
}
