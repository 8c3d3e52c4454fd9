#include "viewer/key_press.hpp"

KeyCode waitForKeyPress() {
    return static_cast<KeyCode>(readKeyPress().ch);
}
