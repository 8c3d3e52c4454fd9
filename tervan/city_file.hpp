#pragma once

#include "settings.hpp"

#include <cstdint>
#include <cstdio>

// The buffers of a run: the data as it is rewritten (cityDataSize bytes) and
// the name field (nameSize bytes).
struct CityBuffers {
    std::uint8_t* city;
    char* name;
};

// Opens and locks the city file, reads its name and data, rewrites the map
// and puts a complete new file with the new data in the city's place,
// reporting each failure to out. Whatever ends the run, the city holds its
// old bytes or all of the new ones. Returns the exit status: 0, or 1 after a
// failed step.
int rewriteCityFile(const char* fileName, const CityBuffers& buffers, RewriteSettings& settings,
                    std::FILE* out);
