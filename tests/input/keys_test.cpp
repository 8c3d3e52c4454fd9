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

// Every typed character differs from every named key, even where its code
// page 437 byte is that key's PC code (á and F2 are both 160 on the PC).
TEST(Key, TypedCharactersAreNeverKeys) {
    const Key named[] = {Key::backspace, Key::tab,  Key::ctrlL, Key::enter, Key::ctrlU,
                         Key::ctrlX,     Key::esc,  Key::f1,    Key::f2,    Key::f10,
                         Key::home,      Key::up,   Key::pgUp,  Key::left,  Key::right,
                         Key::end,       Key::down, Key::pgDn,  Key::ins,   Key::del};
    for (int byte = 0; byte < 256; ++byte) {
        const Key typed = typedCharacter(static_cast<uint8_t>(byte));
        EXPECT_TRUE(isTypedCharacter(typed));
        EXPECT_FALSE(isExtendedKey(typed));
        EXPECT_EQ(codeOf(typed), byte);
        EXPECT_EQ(pcKeyCode(typed), byte);
        for (Key key : named)
            EXPECT_NE(typed, key) << "byte " << byte;
    }
    EXPECT_EQ(pcKeyCode(Key::f2), 160);
    EXPECT_EQ(pcKeyCode(Key::del), 183);
    EXPECT_EQ(pcKeyCode(Key::esc), 27);
    EXPECT_EQ(controlKey(13), Key::enter);
    EXPECT_FALSE(isExtendedKey(Key::esc));
    EXPECT_TRUE(isExtendedKey(Key::f1));
}

class ReadKeyTest : public VirtualScreenTest {};

constexpr Key menuKeys[] = {Key::enter, Key::up, Key::down};

TEST_F(ReadKeyTest, StartMenuSetsDropEverythingElse) {
    vp::pushKeys({Key::left, Key::esc, 'x', '5', 'P', 'h', '\r', Key::enter});
    EXPECT_EQ(readKey({"", menuKeys}, true), Key::enter);
    EXPECT_EQ(vp::keysLeft(), 0u);

    vp::pushKeys({Key::up, Key::down});
    EXPECT_EQ(readKey({"", menuKeys}, true), Key::up);
    EXPECT_EQ(readKey({"", menuKeys}, true), Key::down);
}

TEST_F(ReadKeyTest, UpcaseTurnsLowerCaseLettersToCapitals) {
    vp::pushText("q");
    EXPECT_EQ(readKey({"Q", {}}, true), typedCharacter('Q'));
    vp::pushText("qQ");
    EXPECT_EQ(readKey({"Q", {}}, false), typedCharacter('Q'));
    EXPECT_EQ(vp::keysLeft(), 0u);
}

// A typed ♪ (code 13) is no Enter, a typed ← (27) no Esc, and Enter is no
// character of a set that lists 13.
TEST_F(ReadKeyTest, CharactersAndKeysAreTestedApart) {
    static constexpr Key enterAndEsc[] = {Key::enter, Key::esc};
    vp::pushKeys({'\r', 27, Key::esc});
    EXPECT_EQ(readKey({"", enterAndEsc}, false), Key::esc);
    EXPECT_EQ(vp::keysLeft(), 0u);

    vp::pushKeys({Key::enter, Key::f1, '\r'});
    EXPECT_EQ(readKey({"\r;", {}}, false), typedCharacter('\r'));
    EXPECT_EQ(vp::keysLeft(), 0u);
}

TEST_F(ReadKeyTest, WaitsAsLongAsNothingIsAccepted) {
    vp::pushText("abc");
    EXPECT_THROW(readKey({"\r", menuKeys}, false), vp::ScriptEnded);
    EXPECT_EQ(vp::bells(), 0);
}

TEST(HasControlChars, ControlCharactersOnly) {
    const struct {
        const char* text;
        bool result;
    } cases[] = {{"", false},        {"plain text ~", false}, {"a\tb", true}, {"\x1f", true},
                 {"caf\x82", false}, {"\xB0\xFF", false},     {"\x7f", true}, {"\x80\x01", true}};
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
