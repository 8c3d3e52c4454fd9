// Text output of TextWindow: single characters, runs of background colour,
// plain, coloured, padded and colour-coded strings. Nothing clips; cells off
// the screen are dropped by the cell access.
#include "screen/screen.hpp"
#include "screen/text_window.hpp"

#include <cstring>

namespace {

int16_t textLength(const char* text) {
    return static_cast<int16_t>(std::strlen(text));
}

uint8_t byteAt(const char* text, int16_t i) {
    return static_cast<uint8_t>(text[i]);
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The two characters after a bar as a signed decimal number: leading white
// space, an optional sign, then digits; no digits give 0. A code cut short
// by the end of the string reads only what is there.
int16_t colourCode(const char* code) {
    int16_t n = 0;
    while (n < 2 && code[n] != '\0')
        ++n;
    int16_t i = 0;
    while (i < n && isSpace(code[i]))
        ++i;
    bool negative = false;
    if (i < n && (code[i] == '+' || code[i] == '-')) {
        negative = code[i] == '-';
        ++i;
    }
    int16_t value = 0;
    while (i < n && code[i] >= '0' && code[i] <= '9')
        value = static_cast<int16_t>(value * 10 + (code[i++] - '0'));
    return negative ? static_cast<int16_t>(-value) : value;
}

// The colour code 16 stands for black with the blink bit.
constexpr int16_t blinkCode = 16;
constexpr int16_t blinkingBlack = 0x80;

} // namespace

void TextWindow::recolour(int col, int row, int16_t colour, int count) {
    int16_t cell = screenCell(x + col, y + row);
    for (int k = 0; k < count; ++k, ++cell)
        setCellAttr(cell, static_cast<uint8_t>((cellAttr(cell) & 0x0F) | (colour << 4)));
}

int16_t TextWindow::centreColumn(const char* text) const {
    // Halved as an unsigned 16-bit value: a text longer than the window
    // lands far off the screen, where nothing is drawn.
    const auto spare = static_cast<uint16_t>(width - textLength(text));
    return static_cast<int16_t>((spare >> 1) + 1);
}

void TextWindow::write(const char* text, int col, int row) {
    if (col == centred)
        col = centreColumn(text);
    const int length = textLength(text);
    if (length > 0)
        writePos =
            writeRun(screenCell(x + col, y + row), text, 0, length, static_cast<uint8_t>(attr));
}

void TextWindow::writeColoured(const char* text, int col, int row, int16_t fg, int16_t bg) {
    if (col == centred)
        col = centreColumn(text);
    for (int16_t i = 0; text[i] != '\0'; ++i)
        putCharColoured(byteAt(text, i), col + i, row, fg, bg);
}

void TextWindow::writePadded(const char* text, int col, int row, int fieldWidth, uint8_t fill) {
    // Centre first, so that the fill follows the centred text.
    if (col == centred)
        col = centreColumn(text);
    write(text, col, row);
    const int length = textLength(text);
    if (length < fieldWidth)
        writePos = writeRun(screenCell(x + col + length, y + row), nullptr, fill,
                            fieldWidth - length, static_cast<uint8_t>(attr));
}

void TextWindow::writeCoded(const char* text, int col, int row) {
    if (col == centred) {
        int16_t bars = 0;
        for (const char* p = text; *p != '\0'; ++p)
            bars = static_cast<int16_t>(bars + (*p == '|'));
        const int16_t visible = static_cast<int16_t>(textLength(text) - 3 * bars);
        col = (width - visible) / 2 + 1;
    }
    int16_t colour = fg;
    for (int16_t i = 0; text[i] != '\0';) {
        if (text[i] == '|') {
            const int16_t value = colourCode(text + i + 1);
            colour = value == blinkCode ? blinkingBlack : value;
            // Skip the code, but never past the terminating zero.
            ++i;
            for (int16_t k = 0; k < 2 && text[i] != '\0'; ++k)
                ++i;
            continue;
        }
        putCharColoured(byteAt(text, i), col, row, colour, bg);
        ++col;
        ++i;
    }
}
