// What one terminal can do, as plain strings: its control strings from the
// terminal description, those with numbers already worked out for every
// place and count an 80 x 25 screen needs, its size and its glyphs. An
// empty string means the terminal has no such control. Frames are composed
// from this record alone, so a test can build one for any terminal and
// leave out what it likes.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace terminal {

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

    // [row][col], both 1-based: cup. [col]: hpa; [row]: vpa. [n]: the
    // moves and line operations by n (cuf cub cud cuu dl il indn rin).
    std::vector<std::vector<std::string>> moveTo;
    std::vector<std::string> toColumn, toRow;
    std::vector<std::string> rightBy, leftBy, downBy, upBy;
    std::vector<std::string> deleteLines, insertLines, scrollForwardBy, scrollReverseBy;
    // [top][bottom], 1-based: csr over rows of the screen; and csr over the
    // whole terminal, to end with.
    std::vector<std::vector<std::string>> scrollRegion;
    std::string wholeRegion;

    // Colours: sgr0, blink, bold, and setaf and setab by ANSI colour number.
    int colours = 0; // 16 or more, 8 (bright foregrounds drawn bold), or none
    std::string resetColours, blink, bold;
    std::array<std::string, 16> foreground;
    std::array<std::string, 8> background;

    bool autoMargin = false;     // am: writing the last column wraps
    bool lateWrap = false;       // xenl: ... only when the next character comes
    bool erasesInColour = false; // bce: erased cells take the current background
    bool keepsBelow = false;     // db: lines scrolled up may come back from below
    bool keepsAbove = false;     // da: lines scrolled down may come back from above

    std::array<std::string, 256> glyphs; // each code page 437 byte as the terminal draws it
};

} // namespace terminal
