#pragma once

#include "input/keys.hpp"

// Waits for one key press without echo and returns its first code (0 for an
// extended key). The scan code of an extended key is read as well, so that
// one press ends exactly one wait and never the next one too.
KeyCode waitForKeyPress();
