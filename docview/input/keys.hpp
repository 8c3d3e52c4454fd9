// Key codes, key sets and filtered key reading.
#pragma once

#include <cstdint>

// An ordinary key is its character code (1-255); an extended key, which the
// keyboard delivers as 0 then a scan code, is its scan code + 100.
using KeyCode = int16_t;
constexpr KeyCode extendedKeyBase = 100;

// One press as the keyboard delivers it: its character, or 0 and the scan
// code of an extended key.
struct KeyPress {
    int ch;
    int scanCode; // read only when ch is 0
};

// Waits for one press without echo. The scan code of an extended key is
// read too, so a press is never left half in the queue for the next read.
KeyPress readKeyPress();

// The KeyCode of a press.
KeyCode keyCodeOf(KeyPress press);

namespace key {
constexpr KeyCode backspace = 8;
constexpr KeyCode enter = 13;
constexpr KeyCode ctrlX = 24;
constexpr KeyCode esc = 27;
constexpr KeyCode f1 = 159;
constexpr KeyCode f2 = 160;
constexpr KeyCode f6 = 164;
constexpr KeyCode home = 171;
constexpr KeyCode up = 172;
constexpr KeyCode pgUp = 173;
constexpr KeyCode left = 175;
constexpr KeyCode right = 177;
constexpr KeyCode end = 179;
constexpr KeyCode down = 180;
constexpr KeyCode pgDn = 181;
constexpr KeyCode del = 183;
} // namespace key

// KeySet: a zero-terminated string of accepted codes; two dots between two
// bytes stand for every code between them. Returns the 1-based position of
// the match (the first dot for a range) or 0. Only the low 8 bits of key
// take part; ranges compare as signed 8-bit values.
int16_t keyInSet(uint16_t key, const char* set);

// Reads keys until one is accepted: ordinary keys by normalSet, extended
// keys by their scan code in extendedSet. upcase turns a-z into A-Z first.
KeyCode readKey(const char* normalSet, const char* extendedSet, bool upcase);

// a-z as A-Z; every other code stays (no locale: bytes above 127 are code
// page 437, not Latin-1).
int upperCaseAscii(int c);

// 1 when the text holds a control character (1..31 or 127), else 0. The
// bytes 128..255 are code page 437 characters a document may hold.
int16_t hasControlChars(const char* text);

// Appends blanks up to width characters (never cuts); the buffer has room
// for width + 1 bytes. Returns the buffer.
char* padRight(char* text, int16_t width);
