#include "viewer/key_press.hpp"

#include "platform/platform.hpp"

KeyCode waitForKeyPress() {
    const int first = platform::readChar();
    if (first == 0)
        platform::readChar();
    return static_cast<KeyCode>(first);
}
