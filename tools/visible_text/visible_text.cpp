/*
 * Turns text of unknown content into text that can be printed, by looking up each decoded
 * character in a table of hidden ranges. visibleText walks the bytes and leaves the choice to
 * isControlOrFormat and the spelling to codePointName.
 */
#include "visible_text.hpp"

#include "platform/cp437.hpp"

#include <cstdio>

namespace {

// Both ends belong to the range, so a single character is listed as its own first and last.
struct Range {
    char32_t first;
    char32_t last;
};

// C0, DEL and C1, then the format characters (general category Cf) and the
// line and paragraph separators.
constexpr Range hidden[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

} // namespace

bool isControlOrFormat(char32_t character) {
    for (const Range& range : hidden) {
        if (character >= range.first && character <= range.last) {
            return true;
        }
    }
    return false;
}

std::string codePointName(char32_t character) {
    char text[16];
    static_cast<void>(std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character)));
    return text;
}

// A line feed is replaced too, so the result is one line: "a", a tab and the byte 0xFF become
// "aU+0009\xFF".
std::string visibleText(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const cp437::Utf8Char decoded = cp437::decodeUtf8(text, at);
        if (!decoded.valid) {
            char byte[8];
            static_cast<void>(
                std::snprintf(byte, sizeof byte, "\\x%02X", static_cast<unsigned char>(text[at])));
            shown += byte;
        } else if (isControlOrFormat(decoded.value)) {
            shown += codePointName(decoded.value);
        } else {
            shown += text.substr(at, decoded.length);
        }
        // Relies on a length of at least one for invalid bytes too; with zero the loop would not
        // end.
        at += decoded.length;
    }
    return shown;
}
