#pragma once

#include "settings.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Everything the user reads around the rewrite: banner, usage and error lines.

inline constexpr const char* programName = "TERVAN";

// The fixed error texts; openFailed shows the file name, unknownOption the
// word.
enum class ErrorMessage {
    notEnoughMemory,
    openFailed,
    unknownOption,
    seekFailed,
    nameReadFailed,
    dataReadFailed,
    writeFailed,
};

void printBanner(std::FILE* out);
void printUsage(std::FILE* out);

// "TERVAN: message\n". Does not end the run; the caller decides.
void reportError(std::FILE* out, ErrorMessage message, const char* argument = "");

// Prints text up to its first zero byte, at most most bytes, with every
// control byte as '?': a city name, a file name or an option word never
// commands the terminal.
void printShown(std::FILE* out, const char* text, std::size_t most = SIZE_MAX);

// The lines that say what will be done: the city name, the conversion, each
// enabled feature and, with a feature, the seed.
void printPlan(std::FILE* out, const char* name, const RewriteSettings& settings);
