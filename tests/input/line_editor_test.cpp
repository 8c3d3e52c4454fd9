#include "input/keys.hpp"
#include "input/line_editor.hpp"
#include "platform/virtual_platform.hpp"
#include "virtual_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace vp = virtualPlatform;
using namespace std::string_literals;

namespace {

// The field sits at window column 5, row 2 of a window at 10, 5: screen
// columns 15 to 22 of row 7 for a width of 8.
constexpr int fieldCol = 15;
constexpr int fieldRow = 7;
const std::string fill8(8, '\xB0');
constexpr FieldStyle yellowOnRed{colour::yellow, colour::red, lightShade};

class LineEditorTest : public VirtualScreenTest {
  protected:
    TextWindow window{10, 5, 40, 5, 15, 0};
    char text[100] = {};
    bool result = false;

    // Edits text with these KeyCodes; a script that runs dry leaves the
    // editor where it stood.
    void edit(const char* initial, std::initializer_list<int> keys, int16_t width = 8,
              bool padResult = false, FieldStyle style = yellowOnRed) {
        std::memcpy(text, initial, std::strlen(initial) + 1);
        for (int k : keys)
            vp::pushKeyCode(k);
        result = editLine(window, text, {5, 2, width}, style, padResult);
    }

    std::string field(int width = 8) {
        return vp::rowText(fieldRow, fieldCol, fieldCol + width - 1);
    }
};

TEST_F(LineEditorTest, DrawsTheFieldInInputColoursWithTheCursorOnItsStart) {
    EXPECT_THROW(edit("abc", {}), vp::ScriptEnded);
    EXPECT_EQ(field(), "abc" + fill8.substr(0, 5));
    for (int col = fieldCol; col < fieldCol + 8; ++col)
        EXPECT_EQ(vp::cellAttr(col, fieldRow), 0x4E) << col;
    EXPECT_EQ(vp::cellChar(fieldCol + 8, fieldRow), 0);
    EXPECT_EQ(vp::cursorCol(), fieldCol);
    EXPECT_EQ(vp::cursorRow(), fieldRow);
    EXPECT_EQ(vp::cursorShape(), platform::CursorShape::normal);
}

TEST_F(LineEditorTest, FirstKeyThatEndsTheEditing) {
    const struct {
        int key;
        bool result;
    } cases[] = {{key::esc, false}, {key::enter, true}, {key::f1, true},   {key::f6, true},
                 {key::down, true}, {key::up, true},    {key::pgUp, true}, {key::pgDn, true}};
    for (const auto& c : cases) {
        vp::reset();
        std::strcpy(text, "abc");
        vp::pushKeyCode(c.key);
        vp::pushText("z"); // must stay unread
        result = editLine(window, text, {5, 2, 8}, yellowOnRed, false);
        EXPECT_EQ(result, c.result) << c.key;
        EXPECT_STREQ(text, "abc") << c.key;
        EXPECT_EQ(vp::charsLeft(), 1u) << c.key;
        EXPECT_EQ(vp::cursorShape(), platform::CursorShape::hidden) << c.key;
        EXPECT_EQ(window.attr, 0x0F) << c.key;
    }
}

TEST_F(LineEditorTest, EditingKeys) {
    const struct {
        const char* initial;
        std::initializer_list<int> keys;
        const char* result;
        int cursor; // screen column when the editing ended
        int bells;
    } cases[] = {
        {"abc", {key::end, 'd', key::enter}, "abcd", 19, 0},
        {"abc", {key::right, 'X', key::enter}, "aXc", 17, 0}, // overwrites, keeps the rest
        {"abcd", {key::right, key::del, key::enter}, "acd", 16, 0},
        {"abcd", {key::right, key::right, key::backspace, key::enter}, "acd", 16, 0},
        {"abc", {key::end, key::right, key::enter}, "abc", 18, 1},
        {"abc", {key::left, key::enter}, "abc", 15, 1},
        {"abc", {key::backspace, key::enter}, "abc", 15, 1},
        {"abc", {key::end, key::del, key::enter}, "abc", 18, 1},
        {"abc", {key::end, key::home, 'Z', key::enter}, "Zbc", 16, 0},
        {"abc", {key::end, key::left, key::left, 'q', key::enter}, "aqc", 17, 0},
        {"", {'H', 'i', '.', key::enter}, "Hi.", 18, 0},
        // Code page 437 characters above 127 are typed like any other, and
        // a text that holds them is kept.
        {"caf", {key::end, 0x82, key::enter}, "caf\x82", 19, 0},
        {"\x9C", {key::end, 0xE1, 0xFF, key::enter}, "\x9C\xE1\xFF", 18, 0},
        // Later keys outside the sets are dropped without a sound.
        {"abc", {key::right, key::f1, key::down, '\t', 127, key::enter}, "abc", 16, 0},
    };
    for (const auto& c : cases) {
        vp::reset();
        edit(c.initial, c.keys);
        EXPECT_TRUE(result) << c.initial;
        EXPECT_STREQ(text, c.result) << c.initial;
        EXPECT_EQ(vp::cursorCol(), c.cursor) << c.result;
        EXPECT_EQ(vp::bells(), c.bells) << c.result;
        // The field shows what Enter returned.
        EXPECT_EQ(field(), c.result + fill8.substr(std::strlen(c.result))) << c.result;
    }
}

TEST_F(LineEditorTest, LastCellOfTheFieldIsReplacedByFurtherTyping) {
    EXPECT_THROW(edit("abcdefg", {key::end, 'x'}), vp::ScriptEnded);
    EXPECT_EQ(vp::cursorCol(), fieldCol + 7);
    EXPECT_EQ(field(), "abcdefgx");
    EXPECT_THROW(edit("abcdefg", {key::end, 'x', 'y'}), vp::ScriptEnded);
    EXPECT_EQ(field(), "abcdefgy");
    EXPECT_EQ(vp::cursorCol(), fieldCol + 7);

    edit("abcdefg", {key::end, 'x', 'y', key::right, key::enter});
    EXPECT_STREQ(text, "abcdefgy");
    EXPECT_EQ(vp::bells(), 1);
}

TEST_F(LineEditorTest, DeleteRedrawsWithOneMoreFillCharacter) {
    EXPECT_THROW(edit("abcd", {key::right, key::del}), vp::ScriptEnded);
    EXPECT_EQ(field(), "acd" + fill8.substr(0, 5));
    EXPECT_EQ(vp::cursorCol(), fieldCol + 1);
}

TEST_F(LineEditorTest, TextWithControlCharactersStartsEmpty) {
    edit("a\tb", {key::esc});
    EXPECT_FALSE(result);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(field(), fill8);
}

TEST_F(LineEditorTest, EscKeepsTheCallersText) {
    edit("abc", {'x', 'y', key::esc});
    EXPECT_FALSE(result);
    EXPECT_STREQ(text, "abc");
}

TEST_F(LineEditorTest, PadResultFillsWithBlanksWhicheverKeyEnds) {
    for (int endKey : {int(key::enter), int(key::esc), int(key::f1)}) {
        edit("abc", {endKey}, 8, true);
        EXPECT_EQ(text, "abc     "s) << endKey;
    }
}

TEST_F(LineEditorTest, DrawsInTheStyleItIsGiven) {
    EXPECT_THROW(edit("ab", {}, 4, false, {colour::yellow, colour::blue, '_'}), vp::ScriptEnded);
    EXPECT_EQ(field(4), "ab__");
    EXPECT_EQ(vp::cellAttr(fieldCol + 3, fieldRow), 0x1E);
}

} // namespace
