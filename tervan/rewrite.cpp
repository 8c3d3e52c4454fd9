#include "rewrite.hpp"

#include "output.hpp"
#include "random.hpp"

void rewriteMap(std::uint8_t* city, const RewriteSettings& settings, std::FILE* out,
                bool showProgress) {
    int pos = mapOffset;
    for (; pos < static_cast<int>(cityDataSize); pos += 2) {
        if (showProgress && (pos % 100 == 0 || pos % 101 == 0)) {
            print(out, "Position : %5d\r", pos);
        }
        // Every enabled feature draws for every cell, always in this order, so a
        // seed places each feature on the same cells whatever the percentages.
        TileCode tile = settings.baseTile;
        if ((settings.features & radioactiveFeature) != 0 && chance(settings.radioactivePercent)) {
            tile = radioactiveTile;
        }
        if ((settings.features & waterFeature) != 0 && chance(settings.waterPercent)) {
            tile = waterTile;
        }
        if ((settings.features & rubbleFeature) != 0 && chance(settings.rubblePercent)) {
            tile = rubbleTile;
        }
        if (tile != keepMarker) {
            city[pos] = static_cast<std::uint8_t>(tile >> 8);
            city[pos + 1] = static_cast<std::uint8_t>(tile & 0xFF);
        }
    }
    print(out, "\nFinal Position : %5d\n", pos);
}
