/*
 * Hands the wait to the platform's key reader and returns its key.
 */
#include "viewer/key_press.hpp"

#include "platform/platform.hpp"

Key waitForKeyPress() {
    return platform::readKeyPress();
}
