#pragma once

#include <cstdint>

// What the command line asks the rewrite to do with the map.

using TileCode = std::uint16_t;

// A cell with this code keeps its old two bytes; it is never stored.
inline constexpr TileCode keepMarker = 0xFFFF;

inline constexpr TileCode groundTile = 0x0000;
inline constexpr TileCode forestTile = 0x3025;
inline constexpr TileCode parkTile = 0x3028;
inline constexpr TileCode radioactiveTile = 0x0034;
inline constexpr TileCode waterTile = 0x0002;
inline constexpr TileCode rubbleTile = 0x302C;

enum Conversion : std::int16_t { noConversion = 0, toGround = 1, toForest = 2, toPark = 3 };

// Flags of RewriteSettings::features.
inline constexpr unsigned rubbleFeature = 1;
inline constexpr unsigned radioactiveFeature = 2;
inline constexpr unsigned waterFeature = 4;

struct RewriteSettings {
    Conversion conversion = noConversion;
    TileCode baseTile = keepMarker;
    unsigned features = 0;
    std::int16_t rubblePercent = 5;
    std::int16_t radioactivePercent = 5;
    std::int16_t waterPercent = 5;
};
