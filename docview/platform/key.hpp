// One key press as docview sees it: a typed character, a control key (Enter,
// Esc, Ctrl-X, ...) or an extended key (F1, the cursor keys, ...). Each kind
// has a range of values of its own, so a typed character (á, ♪, ←) is never
// equal to a key, whatever its code page 437 byte.
#pragma once

#include <cstdint>

// The PC's 16-bit key value: an ordinary key is its character code, an
// extended key its scan code + 100 (F2 is 160).
using KeyCode = int16_t;

constexpr uint16_t extendedKeyBase = 0x100;    // + the PC scan code
constexpr uint16_t typedCharacterBase = 0x200; // + the code page 437 byte

enum class Key : uint16_t {
    // Control keys: the control code the keyboard sends (0-31).
    backspace = 8,
    tab = 9,
    ctrlL = 12,
    enter = 13,
    ctrlU = 21,
    ctrlX = 24,
    esc = 27,
    // Extended keys: by their PC scan code.
    shiftTab = extendedKeyBase + 15,
    f1 = extendedKeyBase + 59,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    home = extendedKeyBase + 71,
    up,
    pgUp,
    left = extendedKeyBase + 75,
    right = extendedKeyBase + 77,
    end = extendedKeyBase + 79,
    down,
    pgDn,
    ins,
    del,
};

// The control key of a control code 0-31 (Ctrl-A is 1).
constexpr Key controlKey(uint8_t code) {
    return static_cast<Key>(code & 0x1F);
}

constexpr Key typedCharacter(uint8_t cp437) {
    return static_cast<Key>(typedCharacterBase + cp437);
}

constexpr bool isTypedCharacter(Key key) {
    return static_cast<uint16_t>(key) >= typedCharacterBase;
}

constexpr bool isExtendedKey(Key key) {
    return static_cast<uint16_t>(key) >= extendedKeyBase && !isTypedCharacter(key);
}

// The code page 437 byte of a typed character, the scan code of an extended
// key, the code of a control key.
constexpr uint8_t codeOf(Key key) {
    return static_cast<uint8_t>(static_cast<uint16_t>(key) & 0xFF);
}

constexpr KeyCode pcKeyCode(Key key) {
    return static_cast<KeyCode>(isExtendedKey(key) ? codeOf(key) + 100 : codeOf(key));
}
