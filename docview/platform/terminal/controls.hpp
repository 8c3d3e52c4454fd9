// What one terminal can do, as plain strings: its control strings from the
// terminal description, its size and its glyphs. Controls that take numbers
// (a place, a count) are kept as the description has them and formatted
// when a frame first needs them. An empty string means the terminal has no
// such control. Frames are composed from this record alone, so a test can
// build one for any terminal and leave out what it likes.
#pragma once

#include "platform/platform.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace terminal {

// Strings made once each and kept by a pair of small numbers, found by one
// probe of a small open-addressed table: frames look them up for every move
// and colour change they weigh. A slot holds both the key and the place of
// its string, so that a look-up reads one slot, then the string. A kept string
// stays where it is (a deque does not move what it holds), so a caller may
// hold on to it. Kept this way a few hundred strings take a few kB, not a
// table row per first number.
struct KeptStrings {
    struct Slot {
        uint32_t key = 0;   // the pair, one number each; 0: free slot
        uint32_t place = 0; // in `store`
    };
    std::vector<Slot> slots;
    // Made with the first string: an empty deque already takes two heap
    // blocks, and a terminal's controls hold a few dozen of these records.
    std::optional<std::deque<std::string>> store;
};

// Both numbers below 2^16; the pair as one non-zero key.
inline uint32_t keptKey(size_t first, size_t second) {
    return static_cast<uint32_t>((first << 16 | second) + 1);
}

inline size_t keptSlot(uint32_t key, size_t slots) {
    return static_cast<size_t>((key * 2654435761U) >> 16) & (slots - 1);
}

// The string kept for these numbers, or null before it is kept.
inline const std::string* keptAt(const KeptStrings& strings, size_t first, size_t second) {
    const size_t slots = strings.slots.size();
    if (slots == 0)
        return nullptr;
    const uint32_t key = keptKey(first, second);
    for (size_t slot = keptSlot(key, slots);; slot = (slot + 1) & (slots - 1)) {
        const KeptStrings::Slot& at = strings.slots[slot];
        if (at.key == key)
            return &(*strings.store)[at.place];
        if (at.key == 0)
            return nullptr;
    }
}

const std::string& keep(KeptStrings& strings, size_t first, size_t second, std::string string);

// A control that takes one or two numbers. The formatted strings are kept,
// so that each is formatted once however many frames send it.
struct Numbered {
    std::string format;  // padding already done (see padding.hpp); empty: none
    bool places = false; // the numbers are places, which the description counts from 0
    mutable KeptStrings formatted{};
};

// The control with these numbers put in, the first time.
const std::string& formatAndKeep(const Numbered& control, int first, int second);

// The control with these numbers put in; empty when the terminal has none.
inline const std::string& formatted(const Numbered& control, int first, int second = 0) {
    const std::string* kept =
        keptAt(control.formatted, static_cast<size_t>(first), static_cast<size_t>(second));
    return kept != nullptr ? *kept : formatAndKeep(control, first, second);
}

struct Controls {
    int rows = 25, columns = 80; // the terminal's size
    int screenRows = 25;         // the screen's on it: rows, within the screen's bounds

    std::string enterScreen, leaveScreen, hideCursor, showCursor, bell;
    std::string clear;                        // clear, which also homes the cursor
    std::string eraseToEnd;                   // el
    std::string carriageReturn;               // cr
    std::string home;                         // home
    std::string down, up, right, left;        // cud1 cuu1 cuf1 cub1
    std::string deleteLine, insertLine;       // dl1 il1
    std::string scrollForward, scrollReverse; // ind ri, at the region's bottom or top

    // Formatted with 1-based places and counts (the description's own
    // places count from 0): cup takes a row and a column, hpa a column, vpa
    // a row, csr a top and a bottom row; the moves and line operations by n
    // (cuf cub cud cuu dl il indn rin) take n.
    Numbered moveTo, toColumn, toRow, scrollRegion;
    Numbered rightBy, leftBy, downBy, upBy;
    Numbered deleteLines, insertLines, scrollForwardBy, scrollReverseBy;
    Numbered eraseCharacters; // ech: n cells from the cursor, which stays
    std::string wholeRegion;  // csr over the whole terminal, to end with
    // smglr (a left and a right column) and mgc: left and right margins,
    // only where the terminal has said it does them. Many terminals that
    // call themselves xterm do not, and take smglr's CSI s as saving the
    // cursor.
    Numbered leftRightMargins;
    std::string marginsOff;
    // sc and rc: the cursor's place and colours kept and taken back. Only
    // where that slot is free to use: some terminals keep one slot for
    // these and for the alternate screen's way back.
    std::string saveCursor, restoreCursor;

    // Colours: sgr0, blink, bold, and setaf and setab by ANSI colour number.
    int colours = 0; // 16 or more, 8 (bright foregrounds drawn bold), or none
    std::string resetColours, blink, bold;
    std::array<std::string, 16> foreground;
    std::array<std::string, 16> background; // the bright ones on 16 colours or more
    // colours::change's strings by from + 1 and to, kept as frames need them.
    mutable KeptStrings colourChanges{};

    bool autoMargin = false;     // am: writing the last column wraps
    bool lateWrap = false;       // xenl: ... only when the next character comes
    bool erasesInColour = false; // bce: erased cells take the current background
    bool keepsBelow = false;     // db: lines scrolled up may come back from below
    bool keepsAbove = false;     // da: lines scrolled down may come back from above

    std::array<std::string, 256> glyphs; // each code page 437 byte as the terminal draws it
};

// The terminal columns left of the screen, which stands centred in a wider
// terminal.
inline int screenLeft(const Controls& c) {
    return (c.columns - platform::screenColumns) / 2;
}

} // namespace terminal
