/*
 * Turns stored city bytes into a row-by-row grid of terrains and derives the counts that the
 * drawing forms need from it. Counts per look come from the whole picture and then settle, through
 * rarer, which cell of each vertical pair survives in pairedRows. Filling and reading those counts
 * both go through lookIndex, so the two always agree on the order.
 */
#include "picture.hpp"

namespace {

Terrain terrainOfCell(const CityMap& map, std::size_t cell) {
    // A cell takes two bytes, so cell 5 is bytes 10 and 11.
    return classifyCell(map.bytes[2 * cell], map.bytes[2 * cell + 1]);
}

bool sameCell(const CityMap& after, const CityMap& before, std::size_t cell) {
    return after.bytes[2 * cell] == before.bytes[2 * cell] &&
           after.bytes[2 * cell + 1] == before.bytes[2 * cell + 1];
}

int lookIndex(const PictureCell& cell) {
    // Changed looks take 0 to 6, dimmed ones 7 to 13: dimmed water, terrain 3, gives 10.
    return static_cast<int>(cell.terrain) + (cell.dimmed ? terrainCount : 0);
}

} // namespace

Picture mapPicture(const CityMap& after, const CityMap* before) {
    Picture picture{mapColumns, mapRows, {}};
    picture.cells.reserve(mapCellCount);
    // Picture::at needs the cells row by row, so column 2, row 3 is fetched from stored cell 2 *
    // mapRows + 3.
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

int LookCounts::of(const PictureCell& look) const {
    return cells[static_cast<std::size_t>(lookIndex(look))];
}

LookCounts lookCountsOf(const Picture& picture) {
    LookCounts counts{};
    for (const PictureCell& cell : picture.cells) {
        ++counts.cells[static_cast<std::size_t>(lookIndex(cell))];
    }
    return counts;
}

bool rarer(const LookCounts& counts, const PictureCell& a, const PictureCell& b) {
    if (a.dimmed != b.dimmed) {
        return b.dimmed;
    }
    const int countA = counts.of(a);
    const int countB = counts.of(b);
    return countA != countB ? countA < countB : a.terrain < b.terrain;
}

Picture pairedRows(const Picture& picture, const LookCounts& counts) {
    // With an odd number of rows the last one is dropped.
    Picture paired{picture.columns, picture.rows / 2, {}};
    paired.cells.reserve(picture.cells.size() / 2);
    for (int row = 0; row < paired.rows; ++row) {
        for (int column = 0; column < paired.columns; ++column) {
            const PictureCell& upper = picture.at(column, 2 * row);
            const PictureCell& lower = picture.at(column, 2 * row + 1);
            // A tie in rarer means both looks are the same, so keeping the upper loses nothing.
            paired.cells.push_back(rarer(counts, lower, upper) ? lower : upper);
        }
    }
    return paired;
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
