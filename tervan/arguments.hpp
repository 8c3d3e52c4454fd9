#pragma once

#include "settings.hpp"

#include <cstdint>
#include <cstdio>

// Reads a decimal number the way atoi does (blanks and tabs, one sign, digits),
// saturating at the ends of the 32-bit range instead of overflowing.
std::int32_t readNumber(const char* text);

// The long options of the GNU conventions, which come before the rest of
// the command line: --help and --version anywhere answer and end the run,
// and any other word beginning with "--" is refused. The first one wins.
enum class LongOption { none, help, version, unknown };
struct LongOptionWord {
    LongOption option;
    const char* word;
};
LongOptionWord findLongOption(int argc, char* argv[]);

// Fills settings from the words after the file name, upper-casing each in place.
// Returns 0 when every word was accepted; otherwise it has printed its message and
// the usage and returns the exit status (2).
int parseArguments(int argc, char* argv[], RewriteSettings& settings, std::FILE* out);

// Bounds a percentage to 0..100.
std::int16_t clampPercent(std::int16_t percent);
