#include "virtual_screen.hpp"

#include "screen/text_window.hpp"

void VirtualScreenTest::SetUp() {
    virtualPlatform::reset();
    resetWindowModule();
    ScreenWindow = TextWindow(0, 0, 80, 25, 0, 1);
}
