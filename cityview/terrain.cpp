#include "terrain.hpp"

#include "city_layout.hpp"

namespace {

// In Terrain order. On 8 colours brown is ANSI yellow (a VGA palette shows
// it brown), and radioactivity takes magenta, the one colour nothing else is.
constexpr TerrainLook looks[terrainCount] = {
    {'.', "ground", {0x8B, 0x5A, 0x2B}, 3}, {'f', "forest", {0x1E, 0x5A, 0x1E}, 2},
    {'p', "park", {0x7C, 0xD0, 0x5A}, 6},   {'~', "water", {0x28, 0x5A, 0xC8}, 4},
    {'r', "rubble", {0x9A, 0x9A, 0x9A}, 7}, {'*', "radioactive", {0xC8, 0xFF, 0x00}, 5},
    {'#', "other", {0x44, 0x44, 0x44}, 0},
};

} // namespace

Terrain classifyCell(std::uint8_t high, std::uint8_t low) {
    switch (static_cast<TileCode>(high << 8 | low)) {
    case groundTile:
        return Terrain::ground;
    case forestTile:
        return Terrain::forest;
    case parkTile:
        return Terrain::park;
    case waterTile:
        return Terrain::water;
    case rubbleTile:
        return Terrain::rubble;
    case radioactiveTile:
        return Terrain::radioactive;
    default:
        return Terrain::other;
    }
}

const TerrainLook& lookOf(Terrain terrain) {
    return looks[static_cast<int>(terrain)];
}

Rgb dimmed(Rgb colour) {
    // A third of the colour over a near-black, so the terrain still shows faintly.
    const auto dim = [](std::uint8_t value) {
        return static_cast<std::uint8_t>((value + 2 * 0x18) / 3);
    };
    return {dim(colour.red), dim(colour.green), dim(colour.blue)};
}
