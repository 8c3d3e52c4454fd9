#pragma once

#include "settings.hpp"

#include <cstdint>
#include <cstdio>

// Rewrites the 12000 big-endian map cells of a cityDataSize buffer, printing
// the final position to out, and before it the progress lines when
// showProgress is set (they overwrite each other on a terminal, and would
// only fill a pipe or a log).
void rewriteMap(std::uint8_t* city, const RewriteSettings& settings, std::FILE* out,
                bool showProgress);
