// A small program on the terminal backend for its end-to-end tests. It
// draws known cells (all 256 glyphs, the 16 foreground and 8 background
// colours, blink), then echoes what it reads:
//
//   rows 1-8    the 256 glyphs, 32 a row, light grey on black
//   row 10      'A'..'P' in foreground colours 0-15 on black
//   row 11      '#' on background colours 0-7 in white
//   row 12      'B' blinking (0x8E), then 'N' not blinking (0x0E)
//   80, 25      'Z' white on red, the last cell of the screen
//   row 14-     the keys read, each followed by a blank: a typed character
//               as its code page 437 code, a control key as ^ and its code,
//               an extended key as 0 and its scan code; mouse motion as "m"
//               and the count
//
// Keys with a job: q ends (status 0) after leaving "Bye now" on row 1 and
// "end" on row 3; e does the same after waiting 300 ms; f ends like a fatal
// error (status 255); c shows the cursor at column 5, row 22; b rings the
// bell; w waits 300 ms; p asks whether a key is waiting, every millisecond
// for 3 s, and reads none.
//
// With the argument "poll" it reads as the viewer does: reset the mouse,
// wait for input, take mouse motion, then the keys that are waiting.
#include "platform/platform.hpp"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

uint8_t* cell(int col, int row) {
    return platform::screenBuffer() + 2 * ((row - 1) * platform::screenColumns + (col - 1));
}

void put(int col, int row, const std::string& text, uint8_t attribute) {
    for (char c : text) {
        cell(col, row)[0] = static_cast<uint8_t>(c);
        cell(col, row)[1] = attribute;
        ++col;
    }
}

void drawTestCard() {
    platform::setTextAttribute(0x07);
    platform::clearScreen();
    for (int byte = 0; byte < 256; ++byte) {
        cell(1 + byte % 32, 1 + byte / 32)[0] = static_cast<uint8_t>(byte);
        cell(1 + byte % 32, 1 + byte / 32)[1] = 0x07;
    }
    for (int fg = 0; fg < 16; ++fg)
        put(1 + fg, 10, std::string(1, static_cast<char>('A' + fg)), static_cast<uint8_t>(fg));
    for (int bg = 0; bg < 8; ++bg)
        put(1 + bg, 11, "#", static_cast<uint8_t>(bg << 4 | 15));
    put(1, 12, "B", 0x8E);
    put(2, 12, "N", 0x0E);
    put(80, 25, "Z", 0x4F);
}

std::string echoed;

void echo(const std::string& text) {
    echoed += text + " ";
    for (size_t i = 0; i < echoed.size() && i < 80 * 10; ++i)
        put(1 + static_cast<int>(i % 80), 14 + static_cast<int>(i / 80), echoed.substr(i, 1), 0x07);
}

[[noreturn]] void sayGoodbye() {
    platform::setTextAttribute(0x07);
    platform::clearScreen();
    put(1, 1, "Bye ", 0x0E);
    put(5, 1, "now", 0x1F);
    put(1, 3, "end", 0x07);
    platform::endProcess(0);
}

[[noreturn]] void failLikeFatal() {
    platform::clearScreen();
    platform::setCursorShape(platform::CursorShape::normal);
    platform::consoleWrite("Probe failed on purpose");
    platform::endProcess(255);
}

std::string shown(Key key) {
    std::string code = std::to_string(codeOf(key));
    if (isTypedCharacter(key))
        return code;
    return isExtendedKey(key) ? "0 " + code : "^" + code;
}

void handle(Key key) {
    echo(shown(key));
    if (!isTypedCharacter(key))
        return;
    switch (codeOf(key)) {
    case 'q':
        sayGoodbye();
    case 'e':
        platform::waitMilliseconds(300);
        sayGoodbye();
    case 'f':
        failLikeFatal();
    case 'c':
        platform::placeCursor(5, 22);
        platform::setCursorShape(platform::CursorShape::normal);
        break;
    case 'b':
        platform::bell();
        break;
    case 'w':
        platform::waitMilliseconds(300);
        break;
    case 'p': // asks whether a key waits for 3 s, as the viewer's mouse turns do
        for (int turn = 0; turn < 3000; ++turn) {
            (void)platform::keyWaiting();
            usleep(1000);
        }
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::start();
    platform::setCursorShape(platform::CursorShape::hidden);
    drawTestCard();
    if (argc > 1 && std::strcmp(argv[1], "poll") == 0) {
        echo(platform::mouseReset() != 0 ? "mouse" : "nomouse");
        for (;;) {
            platform::waitForInput();
            if (const int16_t motion = platform::mouseVerticalCount()) {
                // Appended, not "m" + std::to_string(): GCC 12 takes that for an
                // overlapping copy (-Wrestrict, a false positive).
                std::string report = "m";
                report += std::to_string(motion);
                echo(report);
            }
            while (platform::keyWaiting())
                handle(platform::readKeyPress());
        }
    }
    for (;;)
        handle(platform::readKeyPress());
}
