// TextWindow: a rectangle of the text screen with its own colours and write
// position. Window coordinates: column c, row r is screen column x + c, row
// y + r; column 1, row 1 is the interior's top-left cell.
#pragma once

#include "screen/screen.hpp"

#include <cstdint>

// As a window's x (with a non-zero y) or a text's column: centre it.
constexpr int16_t centred = 0;

// The save argument of TextWindow::open.
constexpr int16_t saveBackground = 1;
constexpr int16_t noSaving = 0;

// The fill argument of TextWindow::writePadded that stands for fillChar.
constexpr uint8_t useFillChar = 0;

struct TextWindow {
    int16_t x;
    int16_t y;
    int16_t width;  // interior width
    int16_t height; // interior height
    int16_t right;  // x + width + 1, the right side column
    int16_t bottom; // y + height + 1, the bottom edge row
    int16_t fg;
    int16_t bg;
    int16_t slot;     // SaveSlot held while open with saving; 0 = none
    int16_t writePos; // cell index of the next character written
    uint16_t attr;    // attribute of plain output; low 8 bits are written

    // x 0 with a non-zero y centres the window across the screen.
    TextWindow(int16_t x, int16_t y, int16_t width, int16_t height, int16_t fg, int16_t bg);

    // Position, colours.
    void gotoXY(int16_t col, int16_t row);
    int16_t foreground() const { return fg; }
    int16_t background() const { return bg; }
    void setBackground(int16_t b);

    // Backgrounds and frames. open(1) saves the covered area into the lowest
    // free SaveSlot first; any other value opens without saving.
    void open(int16_t save);
    void drawFrame();
    void clear();
    void close();

    // Text output. None clips; cells off the screen are dropped.
    void putChar(uint8_t ch, int16_t col, int16_t row);
    void putCharColoured(uint8_t ch, int16_t col, int16_t row, int16_t fg, int16_t bg);
    void recolour(int16_t col, int16_t row, int16_t colour, int16_t count);
    void write(const char* text, int16_t col, int16_t row);
    void writeColoured(const char* text, int16_t col, int16_t row, int16_t fg, int16_t bg);
    // fill 0 means fillChar.
    void writePadded(const char* text, int16_t col, int16_t row, int16_t fieldWidth, uint8_t fill);
    void writeCoded(const char* text, int16_t col, int16_t row); // a ColourString
    int16_t centreColumn(const char* text) const;

    // The line editor. It reads keys, so it is built with the keyboard
    // input (input/line_editor.cpp). Returns 0 after Esc, else 1.
    int16_t editLine(char* text, int16_t col, int16_t row, int16_t fieldWidth, int16_t padResult);
};

// The static window over the whole screen: its window coordinates are
// screen coordinates.
extern TextWindow ScreenWindow;

// Window module settings and their start values.
constexpr uint8_t lightShade = 0xB0; // code page 437's light shade block
constexpr int16_t startInputFg = colour::yellow;
constexpr int16_t startInputBg = colour::red;
extern uint8_t fillChar; // default fill of writePadded; starts lightShade
extern int16_t inputFg;  // line editor field colours
extern int16_t inputBg;

// Puts the module settings, ScreenWindow and the save slots back to their
// start values (for tests).
void resetWindowModule();

// Frees every save slot (resetWindowModule's part in save_slots.cpp).
void releaseSaveSlots();
