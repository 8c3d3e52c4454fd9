#pragma once

#include "city_map.hpp"

#include <cstdint>

// Maps built by the tests, cell by cell in file order.

inline void setCell(CityMap& map, std::size_t cell, std::uint16_t tile) {
    map.bytes[2 * cell] = static_cast<std::uint8_t>(tile >> 8);
    map.bytes[2 * cell + 1] = static_cast<std::uint8_t>(tile & 0xFF);
}

inline CityMap filledMap(std::uint16_t tile) {
    CityMap map{};
    for (std::size_t cell = 0; cell < mapCellCount; ++cell) {
        setCell(map, cell, tile);
    }
    return map;
}
