#pragma once

#include <cstdint>

// What a map cell shows: the terrains tervan writes, and everything else.

enum class Terrain : std::uint8_t { ground, forest, park, water, rubble, radioactive, other };
inline constexpr int terrainCount = 7;

// By the cell's exact two bytes, as stored (high byte first).
Terrain classifyCell(std::uint8_t high, std::uint8_t low);

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

struct TerrainLook {
    char symbol;      // in the text form
    Rgb colour;       // in every coloured form: images, and terminals as near as they can
    const char* name; // in the legends
};

const TerrainLook& lookOf(Terrain terrain);

// The colour of a cell that a comparison found unchanged.
Rgb dimmed(Rgb colour);
