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

bool accepts(const KeySet& set, Key key) {
    if (isTypedCharacter(key))
        return keyInSet(codeOf(key), set.characters) != 0;
    for (Key named : set.keys)
        if (named == key)
            return true;
    return false;
}

Key readKey(const KeySet& accepted, bool upcase) {
    for (;;) {
        Key key = platform::readKeyPress();
        if (upcase && isTypedCharacter(key))
            key = typedCharacter(static_cast<uint8_t>(upperCaseAscii(codeOf(key))));
        if (accepts(accepted, key))
            return key;
    }
}

int upperCaseAscii(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool hasControlChars(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        if (c < 32 || c == 127)
            return true;
    }
    return false;
}

char* padRight(char* text, int16_t width) {
    const auto len = static_cast<int16_t>(std::strlen(text));
    if (len < width) {
        std::memset(text + len, ' ', static_cast<size_t>(width - len));
        text[width] = '\0';
    }
    return text;
}
