/*
 * Renders a picture as plain characters, a line per row with blanks for dimmed cells, then a
 * legend whose lines all come from countLine and so align.
 */
#include "text_form.hpp"

#include <cstdio>

namespace {

std::string countLine(char symbol, const char* name, int count) {
    char line[64];
    // The share is of the whole map, so in a comparison the terrain shares add up to the changed
    // share, not to 100%.
    const double share = 100.0 * count / static_cast<double>(mapCellCount);
    static_cast<void>(
        std::snprintf(line, sizeof line, "%c %-12s %5d %5.1f%%", symbol, name, count, share));
    return line;
}

} // namespace

std::string legendLine(Terrain terrain, int count) {
    const TerrainLook& look = lookOf(terrain);
    return countLine(look.symbol, look.name, count);
}

std::string changedLine(int count) {
    return countLine(' ', "changed", count);
}

std::string textForm(const Picture& picture, const Legend& legend) {
    std::string text;
    // The extra column is each row's newline, and 512 leaves room for the legend.
    text.reserve(static_cast<std::size_t>((picture.columns + 1) * picture.rows) + 512);
    for (int row = 0; row < picture.rows; ++row) {
        for (int column = 0; column < picture.columns; ++column) {
            const PictureCell& cell = picture.at(column, row);
            text += cell.dimmed ? ' ' : lookOf(cell.terrain).symbol;
        }
        text += '\n';
    }
    text += '\n';
    for (int terrain = 0; terrain < terrainCount; ++terrain) {
        text += legendLine(static_cast<Terrain>(terrain), legend.perTerrain[terrain]) + '\n';
    }
    if (legend.comparison) {
        text += changedLine(legend.shown) + '\n';
    }
    return text;
}
