#pragma once

#include <cstddef>
#include <cstdint>

// The part of a saved city file that tervan rewrites and cityview draws.

// The first cityDataSize bytes are read and written back; the rest of the
// file, if any, is never touched.
inline constexpr std::size_t cityDataSize = 27248;
inline constexpr std::size_t nameOffset = 2;
inline constexpr std::size_t nameSize = 64;
inline constexpr std::size_t mapOffset = 3248;

// The map: 120 columns of 100 cells, stored column by column, the left-most
// column first and each column from the top down. A cell is a big-endian
// 16-bit TileCode.
inline constexpr int mapColumns = 120;
inline constexpr int mapRows = 100;
inline constexpr std::size_t mapCellCount = 12000;
static_assert(mapOffset + 2 * mapCellCount == cityDataSize);
static_assert(mapColumns * mapRows == mapCellCount);

using TileCode = std::uint16_t;

// The terrains tervan writes.
inline constexpr TileCode groundTile = 0x0000;
inline constexpr TileCode forestTile = 0x3025;
inline constexpr TileCode parkTile = 0x3028;
inline constexpr TileCode radioactiveTile = 0x0034;
inline constexpr TileCode waterTile = 0x0002;
inline constexpr TileCode rubbleTile = 0x302C;
