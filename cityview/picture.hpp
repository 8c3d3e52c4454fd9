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
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
};

// The map as mapColumns x mapRows cells. With before, every cell whose two
// bytes are the same in both is dimmed.
Picture mapPicture(const CityMap& after, const CityMap* before);

// Half the width and height: each cell stands for 2 x 2 cells and shows the
// terrain most of them have (on a tie, the first in Terrain order). In a
// comparison a block with a changed cell is not dimmed and shows what most of
// its changed cells became.
Picture halvedPicture(const Picture& picture);

struct Legend {
    bool comparison;
    int shown;                                // cells counted: all, or the changed ones
    std::array<int, terrainCount> perTerrain; // of those, by terrain
};

// Counts the cells that are not dimmed.
Legend legendOf(const Picture& picture, bool comparison);
