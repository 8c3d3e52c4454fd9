#include "devices/mouse.hpp"

#include "platform/platform.hpp"

bool mousePresent() {
    // The presence test has no side effects; only a driver that is there is reset.
    if (!platform::mouseDriverInstalled())
        return false;
    return platform::mouseReset() != 0;
}

void mouseMotion(int16_t& direction) {
    const int16_t count = platform::mouseVerticalCount();
    direction = count > 0 ? motionDown : count < 0 ? motionUp : motionNone;
}

void mouseSensitivity(int16_t speed, int16_t threshold) {
    platform::mouseSetSensitivity(speed, speed, threshold);
}

Key readInput(bool mouseActive) {
    if (mouseActive) {
        // The mouse is asked before the keyboard on every turn; a turn that
        // finds neither sleeps until new input arrives.
        for (;;) {
            int16_t direction = motionNone;
            mouseMotion(direction);
            if (direction == motionUp)
                return Key::up;
            if (direction == motionDown)
                return Key::down;
            if (platform::keyWaiting())
                break;
            platform::waitForInput();
        }
    }
    return platform::readKeyPress();
}
