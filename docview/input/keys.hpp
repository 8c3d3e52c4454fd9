// Key sets, filtered key reading and two string helpers of the line editor.
#pragma once

#include "platform/key.hpp"

#include <cstdint>
#include <span>

// KeySet: a zero-terminated string of accepted codes; two dots between two
// bytes stand for every code between them. Returns the 1-based position of
// the match (the first dot for a range) or 0. Only the low 8 bits of key
// take part; ranges compare as signed 8-bit values.
int16_t keyInSet(uint16_t key, const char* set);

// The keys a reader accepts: typed characters by a key set string, and
// control and extended keys by name.
struct KeySet {
    const char* characters;
    std::span<const Key> keys;
};

bool accepts(const KeySet& set, Key key);

// Reads keys until one is accepted, dropping the others. upcase turns typed
// a-z into A-Z first.
Key readKey(const KeySet& accepted, bool upcase);

// a-z as A-Z; every other code stays (no locale: bytes above 127 are code
// page 437, not Latin-1).
int upperCaseAscii(int c);

// Whether the text holds a control character (1..31 or 127). The bytes
// 128..255 are code page 437 characters a document may hold.
bool hasControlChars(const char* text);

// Appends blanks up to width characters (never cuts); the buffer has room
// for width + 1 bytes. Returns the buffer.
char* padRight(char* text, int16_t width);
