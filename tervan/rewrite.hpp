#pragma once

#include "settings.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Layout of the part of a city file that is read and written back.
inline constexpr std::size_t cityDataSize = 27248;
inline constexpr std::size_t nameOffset = 2;
inline constexpr std::size_t nameSize = 64;
inline constexpr std::size_t mapOffset = 3248;

// Rewrites the 12000 big-endian map cells of a cityDataSize buffer, printing
// the progress lines and the final position to out.
void rewriteMap(std::uint8_t* city, const RewriteSettings& settings, std::FILE* out);
