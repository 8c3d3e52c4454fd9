#pragma once

#include "settings.hpp"

#include <cstdint>
#include <cstdio>

// The buffers of a run: the data as it is rewritten and as it was read (both
// cityDataSize bytes), and the name field (nameSize bytes).
struct CityBuffers {
    std::uint8_t* city;
    std::uint8_t* original;
    char* name;
};

// Opens the city file, reads its name and data, rewrites the map and writes the
// data back in place, reporting each failure to out. A failed write leaves the
// file as it was. Returns the exit status: 0, or 1 after a failed step.
int rewriteCityFile(const char* fileName, const CityBuffers& buffers, RewriteSettings& settings,
                    std::FILE* out);
