#include "platform/terminal/padding.hpp"

#include <algorithm>

namespace terminal::terminfo {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Pad characters take 9 bits each on the line, as terminfo has always
// counted them (7 data bits, parity and a stop bit).
constexpr long bitsPerPad = 9;
// A description is data from outside: no delay is taken as longer.
constexpr long longestTenths = 10000; // a second

} // namespace

std::string withPadding(std::string_view control, const PaddingRule& rule) {
    std::string bytes;
    for (size_t at = 0; at < control.size();) {
        const bool delay = control.compare(at, 2, "$<") == 0 && at + 2 < control.size() &&
                           (isDigit(control[at + 2]) || control[at + 2] == '.') &&
                           control.find('>', at) != std::string_view::npos;
        if (!delay) {
            bytes += control[at++];
            continue;
        }
        at += 2;
        long tenths = 0; // of a millisecond
        while (isDigit(control[at]))
            tenths = std::min(tenths * 10 + (control[at++] - '0'), longestTenths);
        tenths *= 10;
        if (control[at] == '.' && isDigit(control[++at]))
            tenths += control[at] - '0';
        while (isDigit(control[at]))
            ++at;
        tenths = std::min(tenths, longestTenths);
        // '*' (per line affected: one here) and '/' (mandatory) change nothing.
        at = control.find('>', at) + 1;
        if (!rule.noPadCharacter) {
            const long pads = tenths / 10 * rule.baud / (bitsPerPad * 1000);
            bytes.append(static_cast<size_t>(pads), rule.padCharacter);
        }
    }
    return bytes;
}

} // namespace terminal::terminfo
