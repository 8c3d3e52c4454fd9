/*
 * Centres an image by choosing the cell where its decoding starts.
 */
#include "images/centred_image.hpp"

#include "images/crunched_screen.hpp"
#include "platform/platform.hpp"

#include <algorithm>

int16_t imageTop() {
    // 50 rows give 25 / 2 + 1 = 13; max keeps shorter screens at row 1.
    return static_cast<int16_t>(
        std::max(1, (platform::screenRows() - platform::pcScreenRows) / 2 + 1));
}

void drawCentredImage(const uint8_t* image, uint16_t length) {
    decodeCrunchedScreen(image, platform::cellAt(platform::screenBuffer(), 1, imageTop()), length);
}
