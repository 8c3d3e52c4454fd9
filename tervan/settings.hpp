#pragma once

#include "city_layout.hpp"

#include <cstdint>

// What the command line asks the rewrite to do with the map.

// A cell with this code keeps its old two bytes; it is never stored.
inline constexpr TileCode keepMarker = 0xFFFF;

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
    // The low 16 bits of the clock's seconds, or the number of /S.
    std::uint16_t seed = 0;
};
