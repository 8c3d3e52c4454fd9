// The one-line text editor field of a window. It reads keys, so it lives
// with the keyboard input rather than with the rest of TextWindow.
#include "input/line_editor.hpp"

#include "input/keys.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

#include <cstring>

namespace {

// Besides printable ASCII, every code page 437 character above 127, so that
// the field takes whatever a document may hold.
constexpr const char* typedKeys = " ..~\x80..\xFF";
// F1-F6, Up, PgUp, Down and PgDn are taken only as the first key, and end
// the editing at once. Ctrl-U empties the field.
constexpr Key firstKeys[] = {Key::enter, Key::backspace, Key::esc,  Key::f1,   Key::f2,
                             Key::f3,    Key::f4,        Key::f5,   Key::f6,   Key::up,
                             Key::pgUp,  Key::down,      Key::pgDn, Key::home, Key::left,
                             Key::right, Key::end,       Key::del,  Key::ctrlU};
constexpr Key laterKeys[] = {Key::enter, Key::backspace, Key::esc, Key::home, Key::left,
                             Key::right, Key::end,       Key::del, Key::ctrlU};

constexpr int16_t maxText = 81;

bool endsEditing(Key key) {
    switch (key) {
    case Key::enter:
    case Key::esc:
    case Key::up:
    case Key::pgUp:
    case Key::down:
    case Key::pgDn:
        return true;
    default:
        return key >= Key::f1 && key <= Key::f6;
    }
}

void removeAt(char* text, int16_t i) {
    std::memmove(text + i, text + i + 1, std::strlen(text + i));
}

} // namespace

bool editLine(TextWindow& window, char* text, FieldPlace place, FieldStyle style, bool padResult) {
    const int16_t col = place.col;
    const int16_t row = place.row;
    const int16_t fieldWidth = place.width;
    platform::setCursorShape(platform::CursorShape::normal);
    window.attr = makeAttr(style.fg, style.bg);
    if (hasControlChars(text))
        text[0] = '\0';

    char work[maxText + 1];
    std::strncpy(work, text, maxText);
    work[maxText] = '\0';

    const auto redraw = [&] { window.writePadded(work, col, row, fieldWidth, style.fill); };
    redraw();
    window.gotoXY(col, row);
    int16_t i = 0;

    Key key = readKey({typedKeys, firstKeys}, false);
    while (!endsEditing(key)) {
        const auto len = static_cast<int16_t>(std::strlen(work));
        switch (key) {
        case Key::backspace:
            if (i > 0) {
                --i;
                removeAt(work, i);
                redraw();
            } else {
                platform::bell();
            }
            break;
        case Key::home:
            i = 0;
            break;
        case Key::left:
            if (i > 0)
                --i;
            else
                platform::bell();
            break;
        case Key::right:
            if (i < len && i < fieldWidth - 1)
                ++i;
            else
                platform::bell();
            break;
        case Key::end:
            i = len < fieldWidth ? len : static_cast<int16_t>(fieldWidth - 1);
            break;
        case Key::del:
            // At the end of the text there is nothing to take away.
            if (i < len) {
                removeAt(work, i);
                redraw();
            } else {
                platform::bell();
            }
            break;
        case Key::ctrlU:
            work[0] = '\0';
            i = 0;
            redraw();
            break;
        default:
            // Typing replaces the rest of the text from the cursor on, so
            // that a new text typed over an old one keeps none of its tail.
            work[i] = static_cast<char>(codeOf(key));
            work[i + 1] = '\0';
            redraw();
            if (i < fieldWidth - 1)
                ++i;
            break;
        }
        window.gotoXY(col + i, row);
        key = readKey({typedKeys, laterKeys}, false);
    }

    if (key == Key::enter)
        std::memcpy(text, work, std::strlen(work) + 1);
    if (padResult)
        padRight(text, fieldWidth);
    window.attr = makeAttr(window.fg, window.bg);
    platform::setCursorShape(platform::CursorShape::hidden);
    return key != Key::esc;
}
