#include "input/keys.hpp"
#include "platform/virtual_platform.hpp"
#include "virtual_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vp = virtualPlatform;

namespace {

struct Probe {
    uint16_t key;
    int16_t position;
};

TEST(KeyInSet, PositionsOfBytesAndRanges) {
    const struct {
        const char* set;
        std::vector<Probe> probes;
    } cases[] = {
        // Inside a range the result is the first dot; the upper bound is
        // matched as a byte of its own.
        {";..@HIPQ", {{';', 1}, {'=', 2}, {'@', 4}, {'H', 5}, {'Q', 8}, {'J', 0}}},
        {"!..~", {{'!', 1}, {' ', 0}, {'~', 4}, {233, 0}}},
        // A dot is a member when it forms no range.
        {"a.b", {{'.', 2}}},
        {"a..", {{'.', 2}}},
        {"..a", {{'.', 1}}},
        // The line editor takes the dot through its range, but no high byte.
        {"\r\b\x1bS ..~", {{'.', 6}, {233, 0}, {'S', 4}}},
        {"", {{'a', 0}}},
        // Only the low 8 bits count.
        {"A", {{0x0141, 1}}},
        // Ranges compare signed bytes; a high byte can still be listed.
        {"\xF0..\x10", {{0x05, 2}, {0xF8, 2}, {0x80, 0}, {0x20, 0}}},
        {"\xE9", {{233, 1}}},
    };
    for (const auto& c : cases)
        for (const auto& p : c.probes)
            EXPECT_EQ(keyInSet(p.key, c.set), p.position)
                << "set \"" << c.set << "\" key " << p.key;
}

class ReadKeyTest : public VirtualScreenTest {};

TEST_F(ReadKeyTest, StartMenuSetsDropEverythingElse) {
    for (int k :
         {int(key::left), int(key::esc), int('x'), int('5'), int('P'), int('h'), int(key::enter)})
        vp::pushKeyCode(k);
    EXPECT_EQ(readKey("\r", "HP", true), key::enter);
    EXPECT_EQ(vp::charsLeft(), 0u);

    vp::pushKeyCode(key::up);
    vp::pushKeyCode(key::down);
    EXPECT_EQ(readKey("\r", "HP", true), key::up);
    EXPECT_EQ(readKey("\r", "HP", true), key::down);
}

TEST_F(ReadKeyTest, UpcaseTurnsLowerCaseLettersToCapitals) {
    vp::pushText("q");
    EXPECT_EQ(readKey("Q", "", true), 'Q');
    vp::pushText("qQ");
    EXPECT_EQ(readKey("Q", "", false), 'Q');
    EXPECT_EQ(vp::charsLeft(), 0u);
}

TEST_F(ReadKeyTest, NormalAndExtendedSetsAreTestedApart) {
    // F1 arrives as 0 then 59, the character ';'.
    vp::pushText(";");
    vp::pushKeyCode(key::f1);
    EXPECT_EQ(readKey("", ";", false), key::f1);
    EXPECT_EQ(vp::charsLeft(), 0u);

    vp::pushKeyCode(key::f1);
    vp::pushText(";");
    EXPECT_EQ(readKey(";", "", false), ';');
    EXPECT_EQ(vp::charsLeft(), 0u);
}

TEST_F(ReadKeyTest, WaitsAsLongAsNothingIsAccepted) {
    vp::pushText("abc");
    EXPECT_THROW(readKey("\r", "", false), vp::ScriptEnded);
    EXPECT_EQ(vp::bells(), 0);
}

TEST(HasControlChars, ControlCharactersOnly) {
    const struct {
        const char* text;
        int16_t result;
    } cases[] = {{"", 0},        {"plain text ~", 0}, {"a\tb", 1}, {"\x1f", 1},
                 {"caf\x82", 0}, {"\xB0\xFF", 0},     {"\x7f", 1}, {"\x80\x01", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(hasControlChars(c.text), c.result) << c.text;
}

TEST(PadRight, AppendsBlanksButNeverCuts) {
    const struct {
        const char* text;
        int16_t width;
        const char* result;
    } cases[] = {
        {"abc", 5, "abc  "}, {"abcdef", 5, "abcdef"}, {"abcde", 5, "abcde"}, {"", 2, "  "}};
    for (const auto& c : cases) {
        char buffer[16] = {};
        std::memset(buffer, 'X', sizeof buffer - 1);
        std::memcpy(buffer, c.text, std::strlen(c.text) + 1);
        EXPECT_EQ(padRight(buffer, c.width), buffer);
        EXPECT_STREQ(buffer, c.result) << c.text << " to " << c.width;
    }
}

} // namespace
