#pragma once

#include "city_map.hpp"
#include "terrain.hpp"

#include <cstdint>
#include <vector>

// Maps built by the tests, cell by cell in file order.

inline void setCell(CityMap& map, std::size_t cell, std::uint16_t tile) {
    map.bytes[2 * cell] = static_cast<std::uint8_t>(tile >> 8);
    map.bytes[2 * cell + 1] = static_cast<std::uint8_t>(tile & 0xFF);
}

// The cell at a column and row of the map (stored column by column).
inline void setCellAt(CityMap& map, int column, int row, std::uint16_t tile) {
    setCell(map, static_cast<std::size_t>(column) * mapRows + row, tile);
}

inline CityMap filledMap(std::uint16_t tile) {
    CityMap map{};
    for (std::size_t cell = 0; cell < mapCellCount; ++cell) {
        setCell(map, cell, tile);
    }
    return map;
}

// One lone cell of every terrain but ground, on ground, each in a character
// of its own at every terminal scale.
struct LoneCell {
    int column, row;
    std::uint16_t tile;
    Terrain terrain;
};
inline const std::vector<LoneCell> loneCells = {
    {3, 5, 0x3025, Terrain::forest},       {17, 22, 0x3028, Terrain::park},
    {40, 41, 0x0002, Terrain::water},      {63, 64, 0x302C, Terrain::rubble},
    {88, 7, 0x0034, Terrain::radioactive}, {119, 99, 0x1234, Terrain::other},
};

inline CityMap loneCellsMap() {
    CityMap map = filledMap(0x0000);
    for (const LoneCell& lone : loneCells) {
        setCellAt(map, lone.column, lone.row, lone.tile);
    }
    return map;
}
