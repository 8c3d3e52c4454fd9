#include "terrain.hpp"

#include "city_layout.hpp"

namespace {

// In Terrain order. Each colour is nearest to a different one of the eight
// colours of an 8-colour terminal (ground brown, forest green, park cyan,
// water blue, rubble grey, radioactive magenta, other red), so the map keeps
// every terrain apart there too, and black stays for unchanged cells.
constexpr TerrainLook looks[terrainCount] = {
    {'.', {0xA0, 0x78, 0x3C}, "ground"}, {'f', {0x1E, 0x78, 0x28}, "forest"},
    {'p', {0x40, 0xC8, 0xA8}, "park"},   {'~', {0x28, 0x50, 0xD2}, "water"},
    {'r', {0xB4, 0xB4, 0xB4}, "rubble"}, {'*', {0xE6, 0x3C, 0xE6}, "radioactive"},
    {'#', {0x78, 0x1E, 0x28}, "other"},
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
