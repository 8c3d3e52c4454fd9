// The timed one-line notice.
#include "input/message_box.hpp"

#include "platform/platform.hpp"
#include "screen/text_window.hpp"

#include <cstring>

void messageBox(const char* text, int16_t col, int16_t row, colour::Colour fg, colour::Colour bg,
                int16_t milliseconds) {
    const auto len = static_cast<int16_t>(std::strlen(text));
    // Settled before the window is built, which takes its place from col: 40 characters on 80
    // columns give 20.
    if (col == centred)
        col = static_cast<int16_t>((platform::screenColumns - len) / 2);
    TextWindow box(col - 1, row - 1, len, 1, fg, bg);
    // Opening comes before the write so that the cells kept are the old ones, which close brings
    // back after either kind of wait.
    box.open(Saving::background);
    box.write(text, 1, 1);
    platform::bell();
    if (milliseconds != 0) {
        platform::waitMilliseconds(milliseconds); // shows the box first, as every wait does
    } else {
        (void)platform::readKeyPress();
    }
    box.close();
}
