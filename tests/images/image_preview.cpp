// image_preview: draws the decoded title and closing screens in the
// terminal (UTF-8 with ANSI colours), to look at them as a user would.
// Cells that an image leaves untouched show as dim dots. With --plain it
// writes the glyphs alone.

#include "images/crunched_screen.hpp"
#include "images/images.hpp"
#include "platform/cp437.hpp"
#include "platform/virtual_platform.hpp"

#include <cstdio>
#include <string>

namespace {

constexpr uint8_t untouched = 0xFA;     // the middle dot
constexpr uint8_t untouchedAttr = 0x08; // in dark grey

// PC colours are BGR, ANSI colours RGB.
int ansiColour(int pc) {
    const int rgb = ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
    return rgb + (pc & 8 ? 60 : 0);
}

void show(const char* title, const uint8_t* image, uint16_t length, bool colours) {
    virtualPlatform::reset();
    uint8_t* cells = platform::screenBuffer();
    for (int i = 0; i < platform::screenCells(); ++i) {
        cells[2 * i] = untouched;
        cells[2 * i + 1] = untouchedAttr;
    }
    decodeCrunchedScreen(image, cells, length);

    std::string out = std::string(title) + " (" + std::to_string(length) + " bytes)\n";
    for (int row = 0; row < platform::screenRows(); ++row) {
        int shownAttr = -1;
        for (int col = 0; col < platform::screenColumns; ++col) {
            const uint8_t ch = cells[2 * (row * platform::screenColumns + col)];
            const uint8_t attr = cells[2 * (row * platform::screenColumns + col) + 1];
            if (colours && attr != shownAttr) {
                out += "\x1b[0;" + std::to_string(30 + ansiColour(attr & 15)) + ";" +
                       std::to_string(40 + ansiColour((attr >> 4) & 7)) +
                       (attr & 0x80 ? ";5m" : "m");
                shownAttr = attr;
            }
            out += cp437::utf8(cp437::toUnicode(ch));
        }
        out += colours ? "\x1b[0m\n" : "\n";
    }
    static_cast<void>(std::fputs(out.c_str(), stdout));
}

} // namespace

int main(int argc, char** argv) {
    const bool colours = !(argc > 1 && std::string(argv[1]) == "--plain");
    show("title screen", titleScreen, titleScreenLength, colours);
    show("closing screen", closingScreen, closingScreenLength, colours);
}
