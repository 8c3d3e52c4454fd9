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
constexpr const char* normalKeys = "\r\b\x1bS ..~\x80..\xFF";
// F1-F6, Up, PgUp, Down and PgDn are taken only as the first key, and end
// the editing at once.
constexpr const char* firstExtendedKeys = ";..@HIPQGKMOS";
constexpr const char* laterExtendedKeys = "GKMOS";

constexpr int16_t maxText = 81;

bool endsEditing(KeyCode key) {
    switch (key) {
    case key::enter:
    case key::esc:
    case key::up:
    case key::pgUp:
    case key::down:
    case key::pgDn:
        return true;
    default:
        return key >= key::f1 && key <= key::f6;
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
    if (hasControlChars(text) != 0)
        text[0] = '\0';

    char work[maxText + 1];
    std::strncpy(work, text, maxText);
    work[maxText] = '\0';

    const auto redraw = [&] { window.writePadded(work, col, row, fieldWidth, style.fill); };
    redraw();
    window.gotoXY(col, row);
    int16_t i = 0;

    KeyCode key = readKey(normalKeys, firstExtendedKeys, false);
    while (!endsEditing(key)) {
        const auto len = static_cast<int16_t>(std::strlen(work));
        switch (key) {
        case key::backspace:
            if (i > 0) {
                --i;
                removeAt(work, i);
                redraw();
            } else {
                platform::bell();
            }
            break;
        case key::home:
            i = 0;
            break;
        case key::left:
            if (i > 0)
                --i;
            else
                platform::bell();
            break;
        case key::right:
            if (i < len && i < fieldWidth - 1)
                ++i;
            else
                platform::bell();
            break;
        case key::end:
            i = len < fieldWidth ? len : static_cast<int16_t>(fieldWidth - 1);
            break;
        case key::del:
            // At the end of the text there is nothing to take away.
            if (i < len) {
                removeAt(work, i);
                redraw();
            } else {
                platform::bell();
            }
            break;
        default:
            // Typing overwrites the character under the cursor and keeps the
            // rest, so the field always shows the text that Enter returns.
            work[i] = static_cast<char>(key);
            if (i == len)
                work[i + 1] = '\0';
            window.putChar(static_cast<uint8_t>(key), 0, row);
            if (i < fieldWidth - 1)
                ++i;
            break;
        }
        window.gotoXY(static_cast<int16_t>(col + i), row);
        key = readKey(normalKeys, laterExtendedKeys, false);
    }

    if (key == key::enter)
        std::memcpy(text, work, std::strlen(work) + 1);
    if (padResult)
        padRight(text, fieldWidth);
    window.attr = makeAttr(window.fg, window.bg);
    platform::setCursorShape(platform::CursorShape::hidden);
    return key != key::esc;
}
