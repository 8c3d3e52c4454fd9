#include "screen/text_window.hpp"

#include "platform/platform.hpp"
#include "screen/screen.hpp"

TextWindow ScreenWindow(0, 0, platform::screenColumns, platform::pcScreenRows, colour::black,
                        colour::blue);

TextWindow::TextWindow(int x, int y, int width, int height, int16_t fg, int16_t bg)
    : width(static_cast<int16_t>(width)), height(static_cast<int16_t>(height)) {
    // Centring leaves equal margins; an odd spare column goes to the right.
    if (x == centred && y != 0)
        x = (platform::screenColumns - 2 - width) / 2 + 1;
    this->x = static_cast<int16_t>(x);
    this->y = static_cast<int16_t>(y);
    right = static_cast<int16_t>(x + width + 1);
    bottom = static_cast<int16_t>(y + height + 1);
    this->fg = fg;
    this->bg = bg;
    slot = 0;
    writePos = screenCell(x, y);
    attr = makeAttr(fg, bg);
}

TextWindow::TextWindow(const TextWindow& other)
    : x(other.x), y(other.y), width(other.width), height(other.height), right(other.right),
      bottom(other.bottom), fg(other.fg), bg(other.bg), slot(0), writePos(other.writePos),
      attr(other.attr) {}

// Every field is a plain value, so the copy moves them as well as a move
// would; only the slot changes hands.
// NOLINTNEXTLINE(performance-move-constructor-init)
TextWindow::TextWindow(TextWindow&& other) noexcept : TextWindow(other) {
    slot = other.slot;
    other.slot = 0;
}

void TextWindow::gotoXY(int col, int row) {
    writePos = screenCell(x + col, y + row);
    platform::placeCursor(x + col, y + row);
}

void TextWindow::setBackground(int16_t b) {
    bg = b;
    attr = static_cast<uint16_t>((attr & 0x0F) | (b << 4));
}
