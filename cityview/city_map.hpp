#pragma once

#include "city_layout.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <sys/types.h>

// The map area of a city file, as stored: 12000 cells of two bytes, column by column.
struct CityMap {
    std::array<std::uint8_t, 2 * mapCellCount> bytes;
    std::string name; // as stored: up to its first zero byte, at most nameSize bytes
    dev_t device;
    ino_t inode; // which file it came from, so no output overwrites it
};

// Reads the map of the city file at path. A city must be a regular file of at
// least cityDataSize bytes; anything else is refused before a byte is read.
// On failure, error says why (without the file name) and false is returned.
bool loadCity(const std::string& path, CityMap& map, std::string& error);
