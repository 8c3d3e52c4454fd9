// The mouse as a scrolling device, and the viewer's merged key-or-mouse input.
#pragma once

#include "input/keys.hpp"

#include <cstdint>

// Motion directions of mouseMotion.
constexpr int16_t motionNone = 0;
constexpr int16_t motionUp = 3;
constexpr int16_t motionDown = 4;

bool mousePresent(); // a driver is installed and its reset finds a mouse
void mouseMotion(int16_t& direction);
void mouseSensitivity(int16_t speed, int16_t threshold);

// The next key for the viewer: mouse motion as Up or Down (while the
// viewer has found a mouse), or any key.
Key readInput(bool mouseActive);
