#pragma once

// The one way out after a failure the program cannot continue after: clear
// the screen, normal cursor, the message at the top-left with no line end,
// exit status 255.
[[noreturn]] void fatalError(const char* message);
