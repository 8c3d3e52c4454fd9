#pragma once

#include "city_map.hpp"
#include "terrain.hpp"

#include <array>
#include <vector>

// What is drawn, whatever the form: a grid of terrains, some of them dimmed.

struct PictureCell {
    Terrain terrain;
    bool dimmed; // unchanged in a comparison
    bool operator==(const PictureCell&) const = default;
};

struct Picture {
    int columns;
    int rows;
    std::vector<PictureCell> cells; // row by row, from the top-left
    const PictureCell& at(int column, int row) const {
        return cells[static_cast<std::size_t>(row) * columns + column];
    }
};

// The map as mapColumns x mapRows cells. With before, every cell whose two
// bytes are the same in both is dimmed.
Picture mapPicture(const CityMap& after, const CityMap* before);

// How many cells of a picture have each look: each terrain, changed and
// unchanged.
struct LookCounts {
    std::array<int, 2 * terrainCount> cells; // changed looks first, then unchanged
    int of(const PictureCell& look) const;
};

LookCounts lookCountsOf(const Picture& picture);

// Where a character of the terminal must show fewer looks than its cells
// have, the rarer ones are kept: a changed cell before an unchanged one, then
// the look with fewer cells, then the first in Terrain order. True when a is
// to be kept before b.
bool rarer(const LookCounts& counts, const PictureCell& a, const PictureCell& b);

// Half the rows: each cell is the rarer of the two cells above each other.
Picture pairedRows(const Picture& picture, const LookCounts& counts);

struct Legend {
    bool comparison;
    int shown;                                // cells counted: all, or the changed ones
    std::array<int, terrainCount> perTerrain; // of those, by terrain
};

// Counts the cells that are not dimmed.
Legend legendOf(const Picture& picture, bool comparison);
