// TextWindow: a rectangle of the text screen with its own colours and write
// position. Window coordinates: column c, row r is screen column x + c, row
// y + r; column 1, row 1 is the interior's top-left cell.
#pragma once

#include "screen/screen.hpp"

#include <cstdint>

// As a window's x (with a non-zero y) or a text's column: centre it.
constexpr int16_t centred = 0;

// Whether TextWindow::open keeps the screen under the window for close.
enum class Saving { none, background };

// The character that fills an input field after its text.
constexpr uint8_t lightShade = 0xB0; // code page 437's light shade block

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
    int16_t writePos; // cell index of the next character written (see screenCell)
    uint16_t attr;    // attribute of plain output; low 8 bits are written

    // x 0 with a non-zero y centres the window across the screen.
    TextWindow(int x, int y, int width, int height, int16_t fg, int16_t bg);

    // A window that goes away while open gives its SaveSlot back (the
    // screen stays as it is). A copy holds no slot: only the window that
    // saved the background puts it back; a move hands the slot over.
    ~TextWindow();
    TextWindow(const TextWindow& other);
    TextWindow(TextWindow&& other) noexcept;
    TextWindow& operator=(const TextWindow&) = delete;
    TextWindow& operator=(TextWindow&&) = delete;

    // Position, colours.
    void gotoXY(int col, int row);
    int16_t foreground() const { return fg; }
    int16_t background() const { return bg; }
    void setBackground(int16_t b);

    // Backgrounds and frames. Saving::background saves the covered area into
    // the lowest free SaveSlot first.
    void open(Saving saving);
    void drawFrame();
    void clear();
    void close();

    // Text output. None clips; cells off the screen are dropped. Column 0
    // (centred) centres a text; for putChar it is the write position.
    void putChar(uint8_t ch, int col, int row);
    void putCharColoured(uint8_t ch, int col, int row, int16_t fg, int16_t bg);
    // Sets the background of count cells from (col, row) on.
    void recolour(int col, int row, int16_t colour, int count);
    void write(const char* text, int col, int row);
    void writeColoured(const char* text, int col, int row, int16_t fg, int16_t bg);
    // The text, then fill characters up to fieldWidth.
    void writePadded(const char* text, int col, int row, int fieldWidth, uint8_t fill);
    void writeCoded(const char* text, int col, int row); // a ColourString
    int16_t centreColumn(const char* text) const;
};

// Inline, as every character drawn comes through one of these two.
inline void TextWindow::putChar(uint8_t ch, int col, int row) {
    if (col != 0)
        writePos = screenCell(x + col, y + row);
    setCell(writePos, ch, static_cast<uint8_t>(attr));
    ++writePos;
}

inline void TextWindow::putCharColoured(uint8_t ch, int col, int row, int16_t fg, int16_t bg) {
    writePos = screenCell(x + col, y + row);
    setCell(writePos, ch, static_cast<uint8_t>(makeAttr(fg, bg)));
    ++writePos;
}

// The static window over the whole screen: its window coordinates are
// screen coordinates.
extern TextWindow ScreenWindow;

// Gives SaveSlot number slot back without restoring the screen (0: none).
void releaseSaveSlot(int16_t slot);
