// Key sets, filtered key reading and the two string helpers of the editor.
#include "input/keys.hpp"

#include "platform/platform.hpp"

#include <cstring>

int16_t keyInSet(uint16_t key, const char* set) {
    const auto k = static_cast<int8_t>(key & 0xFF);
    const auto len = static_cast<int16_t>(std::strlen(set));
    for (int16_t i = 0; i < len; ++i) {
        // Two dots with a byte on each side form a range; the bounds are
        // members in their own right and are matched as single bytes.
        // Ranges compare as signed bytes, so 128-255 order below 0-127.
        if (set[i] == '.' && i > 0 && i < len - 2 && set[i + 1] == '.') {
            if (static_cast<int8_t>(set[i - 1]) < k && k < static_cast<int8_t>(set[i + 2]))
                return static_cast<int16_t>(i + 1);
            ++i; // the loop's step then lands on the upper bound
            continue;
        }
        if (static_cast<int8_t>(set[i]) == k)
            return static_cast<int16_t>(i + 1);
    }
    return 0;
}

KeyPress readKeyPress() {
    KeyPress press{platform::readChar(), 0};
    if (press.ch == 0)
        press.scanCode = platform::readChar();
    return press;
}

KeyCode keyCodeOf(KeyPress press) {
    if (press.ch == 0)
        return static_cast<KeyCode>(press.scanCode + extendedKeyBase);
    return static_cast<KeyCode>(press.ch);
}

KeyCode readKey(const char* normalSet, const char* extendedSet, bool upcase) {
    for (;;) {
        KeyPress press = readKeyPress();
        if (press.ch == 0) {
            if (keyInSet(static_cast<uint16_t>(press.scanCode), extendedSet) != 0)
                return keyCodeOf(press);
            continue;
        }
        if (upcase)
            press.ch = upperCaseAscii(press.ch);
        if (keyInSet(static_cast<uint16_t>(press.ch), normalSet) != 0)
            return keyCodeOf(press);
    }
}

int upperCaseAscii(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int16_t hasControlChars(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        if (c < 32 || c == 127)
            return 1;
    }
    return 0;
}

char* padRight(char* text, int16_t width) {
    const auto len = static_cast<int16_t>(std::strlen(text));
    if (len < width) {
        std::memset(text + len, ' ', static_cast<size_t>(width - len));
        text[width] = '\0';
    }
    return text;
}
