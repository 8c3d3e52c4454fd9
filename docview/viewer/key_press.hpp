#pragma once

#include "input/keys.hpp"

// Waits for one key press without echo and returns it; one press ends
// exactly one wait and never the next one too.
Key waitForKeyPress();
