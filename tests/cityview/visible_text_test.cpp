#include "visible_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(VisibleText, ControlCharactersAreNamedAndBytesThatAreNotUtf8Escaped) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"dune.cty", "dune.cty"},
        {"caf\xC3\xA9 \xE2\x99\xAA.cty", "caf\xC3\xA9 \xE2\x99\xAA.cty"}, // UTF-8 stays
        {"a\x1b[2Jb", "aU+001B[2Jb"},                                     // C0
        {std::string("nul\0end", 7), "nulU+0000end"},
        {"del\x7f", "delU+007F"},
        {"\xC2\x9B"
         "31m",
         "U+009B31m"}, // C1 CSI
        {"\xE2\x80\xAE"
         "ytc.exe",
         "U+202Eytc.exe"}, // right-to-left override
        {"\xD8\x9C"
         "ytc.exe",
         "U+061Cytc.exe"}, // Arabic letter mark, another bidirectional control
        {"\x9B"
         "31m",
         "\\x9B31m"},                        // a lone byte of 8-bit CSI
        {"\xE9t\xE9", "\\xE9t\\xE9"},        // Latin-1
        {"\xC0\xAF", "\\xC0\\xAF"},          // an overlong slash
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"}, // a surrogate
        {"\xF0\x9F\x98", "\\xF0\\x9F\\x98"}, // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleText(c.text), c.shown) << c.shown;
    }
}

} // namespace
