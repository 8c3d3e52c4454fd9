#pragma once

#include "settings.hpp"

#include <cstdint>
#include <cstdio>

// Rewrites the 12000 big-endian map cells of a cityDataSize buffer, printing
// the progress lines and the final position to out.
void rewriteMap(std::uint8_t* city, const RewriteSettings& settings, std::FILE* out);
