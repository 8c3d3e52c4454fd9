/*
 * Ends the program with a message, written after the clear so that it stays visible.
 */
#include "screen/fatal.hpp"

#include "platform/platform.hpp"

void fatalError(const char* message) {
    platform::clearScreen();
    platform::setCursorShape(platform::CursorShape::normal);
    platform::consoleWrite(message);
    platform::endProcess(255);
}
