#pragma once

#include "input/keys.hpp"

// Writes the document to "ASCII.DOX" in the current directory, shows the
// progress and completion texts and waits for a key; returns that key.
Key exportAscii();
