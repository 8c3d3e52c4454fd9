/*
 * Runs the line editor on a virtual screen with scripted keys and checks what it leaves behind:
 * the caller's text, the field's cells, the cursor, the bells and the returned flag. The fixture's
 * edit() copies in a text, queues the keys and calls editLine. When the keys run out before the
 * editing ends, the next read throws ScriptEnded, and tests use that to look at the field in the
 * middle of editing. Keys, bells and screen belong to the virtual platform, so a loop that counts
 * them resets it for each case.
 */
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
// One byte per cell, as the screen reads back; cutting it with substr gives the unused rest of a
// field.
const std::string fill8(8, '\xB0');
constexpr FieldStyle yellowOnRed{colour::yellow, colour::red, lightShade};

class LineEditorTest : public VirtualScreenTest {
  protected:
    TextWindow window{10, 5, 40, 5, 15, 0};
    // Edited in place, so it needs room for the field's width and the closing zero, not just for
    // the initial text.
    char text[100] = {};
    bool result = false;

    // Edits text with these keys; a script that runs dry leaves the editor
    // where it stood.
    void edit(const char* initial, std::initializer_list<vp::ScriptKey> keys, int16_t width = 8,
              bool padResult = false, FieldStyle style = yellowOnRed) {
        // The extra byte copies the closing zero, which cuts off whatever a longer earlier text
        // left behind.
        std::memcpy(text, initial, std::strlen(initial) + 1);
        for (vp::ScriptKey k : keys)
            vp::pushKey(k);
        // Not reached to its end when the script runs dry: result then keeps its former value, so
        // tests that expect ScriptEnded do not look at it.
        result = editLine(window, text, {5, 2, width}, style, padResult);
    }

    std::string field(int width = 8) {
        return vp::rowText(fieldRow, fieldCol, fieldCol + width - 1);
    }
};

TEST_F(LineEditorTest, DrawsTheFieldInInputColoursWithTheCursorOnItsStart) {
    // With no keys at all the throw comes from the first read, after the field has been drawn.
    EXPECT_THROW(edit("abc", {}), vp::ScriptEnded);
    EXPECT_EQ(field(), "abc" + fill8.substr(0, 5));
    // Red 4 in the high half and yellow 14 in the low half; the fill cells carry it as well as the
    // text.
    for (int col = fieldCol; col < fieldCol + 8; ++col)
        EXPECT_EQ(vp::cellAttr(col, fieldRow), 0x4E) << col;
    // The cell right after the field must not have been drawn.
    EXPECT_EQ(vp::cellChar(fieldCol + 8, fieldRow), 0);
    EXPECT_EQ(vp::cursorCol(), fieldCol);
    EXPECT_EQ(vp::cursorRow(), fieldRow);
    EXPECT_EQ(vp::cursorShape(), platform::CursorShape::normal);
}

// F1 and Down end the editing when they come first, as here; in the table of EditingKeys they
// follow Right and are dropped. Esc alone gives false.
TEST_F(LineEditorTest, FirstKeyThatEndsTheEditing) {
    const struct {
        Key key;
        bool result;
    } cases[] = {{Key::esc, false}, {Key::enter, true}, {Key::f1, true},   {Key::f6, true},
                 {Key::down, true}, {Key::up, true},    {Key::pgUp, true}, {Key::pgDn, true}};
    for (const auto& c : cases) {
        vp::reset();
        std::strcpy(text, "abc");
        vp::pushKey(c.key);
        vp::pushText("z"); // must stay unread
        result = editLine(window, text, {5, 2, 8}, yellowOnRed, false);
        EXPECT_EQ(result, c.result) << pcKeyCode(c.key);
        EXPECT_STREQ(text, "abc") << pcKeyCode(c.key);
        // The one key left is the z, which shows that the editor stopped reading at the key before
        // it.
        EXPECT_EQ(vp::keysLeft(), 1u) << pcKeyCode(c.key);
        EXPECT_EQ(vp::cursorShape(), platform::CursorShape::hidden) << pcKeyCode(c.key);
        // The editor draws in the field's colours, yet the caller's window must come back with its
        // own attribute.
        EXPECT_EQ(window.attr, 0x0F) << pcKeyCode(c.key);
    }
}

TEST_F(LineEditorTest, EditingKeys) {
    // Traced for "abc" with Right and X: the cursor goes from 15 to 16, X takes the place of b and
    // drops the c, and the cursor ends on 17. A move or deletion with nothing on that side leaves
    // the text alone and rings once.
    const struct {
        const char* initial;
        std::initializer_list<vp::ScriptKey> keys;
        const char* result;
        int cursor; // screen column when the editing ended
        int bells;
    } cases[] = {
        {"abc", {Key::end, 'd', Key::enter}, "abcd", 19, 0},
        // Typing replaces the rest of the text; Ctrl-U empties the field.
        {"abc", {Key::right, 'X', Key::enter}, "aX", 17, 0},
        {"Lanterns", {'G', 'u', 'i', 'l', 'd', Key::enter}, "Guild", 20, 0},
        {"abc", {Key::ctrlU, Key::enter}, "", 15, 0},
        {"abc", {Key::end, Key::ctrlU, 'x', Key::enter}, "x", 16, 0},
        {"abcd", {Key::right, Key::del, Key::enter}, "acd", 16, 0},
        {"abcd", {Key::right, Key::right, Key::backspace, Key::enter}, "acd", 16, 0},
        {"abc", {Key::end, Key::right, Key::enter}, "abc", 18, 1},
        {"abc", {Key::left, Key::enter}, "abc", 15, 1},
        {"abc", {Key::backspace, Key::enter}, "abc", 15, 1},
        {"abc", {Key::end, Key::del, Key::enter}, "abc", 18, 1},
        {"abc", {Key::end, Key::home, 'Z', Key::enter}, "Z", 16, 0},
        {"abc", {Key::end, Key::left, Key::left, 'q', Key::enter}, "aq", 17, 0},
        {"", {'H', 'i', '.', Key::enter}, "Hi.", 18, 0},
        // Code page 437 characters above 127 are typed like any other, and
        // a text that holds them is kept.
        {"caf", {Key::end, 0x82, Key::enter}, "caf\x82", 19, 0},
        {"\x9C", {Key::end, 0xE1, 0xFF, Key::enter}, "\x9C\xE1\xFF", 18, 0},
        // Later keys outside the sets are dropped without a sound.
        {"abc", {Key::right, Key::f1, Key::down, Key::tab, 127, Key::enter}, "abc", 16, 0},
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

// In a field of 8 the x fills the last cell, column 22, and the cursor stays there instead of
// leaving the field, so y replaces x.
TEST_F(LineEditorTest, LastCellOfTheFieldIsReplacedByFurtherTyping) {
    EXPECT_THROW(edit("abcdefg", {Key::end, 'x'}), vp::ScriptEnded);
    EXPECT_EQ(vp::cursorCol(), fieldCol + 7);
    EXPECT_EQ(field(), "abcdefgx");
    EXPECT_THROW(edit("abcdefg", {Key::end, 'x', 'y'}), vp::ScriptEnded);
    EXPECT_EQ(field(), "abcdefgy");
    EXPECT_EQ(vp::cursorCol(), fieldCol + 7);

    edit("abcdefg", {Key::end, 'x', 'y', Key::right, Key::enter});
    EXPECT_STREQ(text, "abcdefgy");
    // No reset lies between the three runs, so this counts them all: the bell came from Right on
    // the last cell, and typing over that cell was silent.
    EXPECT_EQ(vp::bells(), 1);
}

// Del at the second cell takes out b, the rest moves one to the left, and the freed cell must be
// filled again: three letters and five fill characters.
TEST_F(LineEditorTest, DeleteRedrawsWithOneMoreFillCharacter) {
    EXPECT_THROW(edit("abcd", {Key::right, Key::del}), vp::ScriptEnded);
    EXPECT_EQ(field(), "acd" + fill8.substr(0, 5));
    EXPECT_EQ(vp::cursorCol(), fieldCol + 1);
}

// The text is emptied in the caller's buffer too, even though Esc ends the editing; compare the
// next test, where Esc leaves a plain text as it was.
TEST_F(LineEditorTest, TextWithControlCharactersStartsEmpty) {
    edit("a\tb", {Key::esc});
    EXPECT_FALSE(result);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(field(), fill8);
}

TEST_F(LineEditorTest, EscKeepsTheCallersText) {
    edit("abc", {'x', 'y', Key::esc});
    EXPECT_FALSE(result);
    EXPECT_STREQ(text, "abc");
}

TEST_F(LineEditorTest, PadResultFillsWithBlanksWhicheverKeyEnds) {
    for (Key endKey : {Key::enter, Key::esc, Key::f1}) {
        edit("abc", {endKey}, 8, true);
        // Three letters and five blanks make the width of 8. Comparing with a string also shows
        // that the closing zero follows right after them.
        EXPECT_EQ(text, "abc     "s) << pcKeyCode(endKey);
    }
}

TEST_F(LineEditorTest, DrawsInTheStyleItIsGiven) {
    EXPECT_THROW(edit("ab", {}, 4, false, {colour::yellow, colour::blue, '_'}), vp::ScriptEnded);
    EXPECT_EQ(field(4), "ab__");
    // Looks at a fill cell, the last of the four: blue 1 behind yellow 14.
    EXPECT_EQ(vp::cellAttr(fieldCol + 3, fieldRow), 0x1E);
}

} // namespace
