#pragma once

#include "settings.hpp"

#include <cstdint>
#include <cstdio>

// Opens the city file, reads its name and data, rewrites the map and writes the
// data back in place, reporting each failure to out. city holds cityDataSize
// bytes, name nameSize. Returns the exit status: 0, or 1 after a failed step.
int rewriteCityFile(const char* fileName, std::uint8_t* city, char* name, RewriteSettings& settings,
                    std::FILE* out);
