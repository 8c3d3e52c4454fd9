#pragma once

#include "settings.hpp"

#include <cstdio>

// Everything the user reads around the rewrite: banner, usage and error lines.

inline constexpr const char* programName = "TERVAN";

// The fixed error texts; only openFailed shows an argument (the file name).
enum class ErrorMessage {
    notEnoughMemory,
    openFailed,
    seekFailed,
    nameReadFailed,
    dataReadFailed,
    writeFailed,
};

void printBanner(std::FILE* out);
void printUsage(std::FILE* out);

// "TERVAN: message\n". Does not end the run; the caller decides.
void reportError(std::FILE* out, ErrorMessage message, const char* argument = "");

// A city name as it is shown: up to its first zero byte, at most nameSize
// bytes, with every control byte as '?', so a name never commands the terminal.
struct ShownName {
    char text[nameSize + 1];
};
ShownName shownName(const char* name);

// The lines that say what will be done: the city name, the conversion, each
// enabled feature and, with a feature, the seed.
void printPlan(std::FILE* out, const char* name, const RewriteSettings& settings);
