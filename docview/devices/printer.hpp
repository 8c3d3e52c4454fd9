#pragma once

#include <cstdint>

// Whether the printer on the first port can print (it is reset as well).
bool printerReady();

// Prints the whole document, or shows that the printer is not ready;
// Ctrl-X stops after any line. The screen is left as it was.
void printDocument();
