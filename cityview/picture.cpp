#include "picture.hpp"

namespace {

Terrain terrainOfCell(const CityMap& map, std::size_t cell) {
    return classifyCell(map.bytes[2 * cell], map.bytes[2 * cell + 1]);
}

bool sameCell(const CityMap& after, const CityMap& before, std::size_t cell) {
    return after.bytes[2 * cell] == before.bytes[2 * cell] &&
           after.bytes[2 * cell + 1] == before.bytes[2 * cell + 1];
}

// The terrain most of the given cells have; ties go to the first in Terrain order.
Terrain mostCommon(const std::array<int, terrainCount>& counts) {
    int best = 0;
    for (int terrain = 1; terrain < terrainCount; ++terrain) {
        if (counts[terrain] > counts[best]) {
            best = terrain;
        }
    }
    return static_cast<Terrain>(best);
}

} // namespace

Picture mapPicture(const CityMap& after, const CityMap* before) {
    Picture picture{mapColumns, mapRows, {}};
    picture.cells.reserve(mapCellCount);
    for (int row = 0; row < mapRows; ++row) {
        for (int column = 0; column < mapColumns; ++column) {
            // Stored column by column.
            const std::size_t cell =
                static_cast<std::size_t>(column) * mapRows + static_cast<std::size_t>(row);
            const bool unchanged = before != nullptr && sameCell(after, *before, cell);
            picture.cells.push_back({terrainOfCell(after, cell), unchanged});
        }
    }
    return picture;
}

Picture halvedPicture(const Picture& picture) {
    Picture halved{picture.columns / 2, picture.rows / 2, {}};
    halved.cells.reserve(picture.cells.size() / 4);
    for (int row = 0; row < halved.rows; ++row) {
        for (int column = 0; column < halved.columns; ++column) {
            std::array<int, terrainCount> all{};
            std::array<int, terrainCount> changed{};
            bool anyChanged = false;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const PictureCell& cell = picture.at(2 * column + dx, 2 * row + dy);
                    const auto terrain = static_cast<int>(cell.terrain);
                    ++all[terrain];
                    if (!cell.dimmed) {
                        ++changed[terrain];
                        anyChanged = true;
                    }
                }
            }
            halved.cells.push_back({mostCommon(anyChanged ? changed : all), !anyChanged});
        }
    }
    return halved;
}

Legend legendOf(const Picture& picture, bool comparison) {
    Legend legend{comparison, 0, {}};
    for (const PictureCell& cell : picture.cells) {
        if (!cell.dimmed) {
            ++legend.shown;
            ++legend.perTerrain[static_cast<int>(cell.terrain)];
        }
    }
    return legend;
}
