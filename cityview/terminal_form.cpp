#include "terminal_form.hpp"

#include "text_form.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* upperHalfBlock = "\u2580";
constexpr const char* fullBlocks = "\u2588\u2588";
constexpr const char* resetColours = "\x1b[0m";

// The SGR parameters that give a cell's colour as foreground or background.
std::string colourParameters(const PictureCell& cell, bool background, ColourDepth depth) {
    const TerrainLook& look = lookOf(cell.terrain);
    const Rgb colour = cell.dimmed ? dimmed(look.colour) : look.colour;
    const int layer = background ? 48 : 38;
    char text[32];
    switch (depth) {
    case ColourDepth::ansi8:
        // Eight colours have no dim shade: unchanged cells are black.
        static_cast<void>(std::snprintf(text, sizeof text, "%d",
                                        layer - 8 + (cell.dimmed ? 0 : look.ansiColour)));
        break;
    case ColourDepth::palette256:
        static_cast<void>(
            std::snprintf(text, sizeof text, "%d;5;%d", layer, paletteColour(colour)));
        break;
    case ColourDepth::direct:
        static_cast<void>(std::snprintf(text, sizeof text, "%d;2;%d;%d;%d", layer, colour.red,
                                        colour.green, colour.blue));
        break;
    }
    return text;
}

void appendRow(std::string& out, const Picture& picture, int upperRow, ColourDepth depth) {
    const PictureCell* lastUpper = nullptr;
    const PictureCell* lastLower = nullptr;
    for (int column = 0; column < picture.columns; ++column) {
        const PictureCell& upper = picture.at(column, upperRow);
        const PictureCell& lower = picture.at(column, upperRow + 1);
        // Only what differs from the glyph before is sent.
        std::string parameters;
        if (lastUpper == nullptr || !(*lastUpper == upper)) {
            parameters = colourParameters(upper, false, depth);
        }
        if (lastLower == nullptr || !(*lastLower == lower)) {
            if (!parameters.empty()) {
                parameters += ';';
            }
            parameters += colourParameters(lower, true, depth);
        }
        if (!parameters.empty()) {
            out += "\x1b[" + parameters + "m";
        }
        out += upperHalfBlock;
        lastUpper = &upper;
        lastLower = &lower;
    }
    // Reset before the line end, so no background runs on to the terminal's edge.
    out += resetColours;
    out += '\n';
}

// The levels of each channel in the xterm palette's 6 x 6 x 6 cube.
constexpr int cubeLevels[] = {0, 95, 135, 175, 215, 255};

int nearestLevel(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        if (std::abs(cubeLevels[i] - value) < std::abs(cubeLevels[best] - value)) {
            best = i;
        }
    }
    return best;
}

int distance(Rgb a, int red, int green, int blue) {
    return (a.red - red) * (a.red - red) + (a.green - green) * (a.green - green) +
           (a.blue - blue) * (a.blue - blue);
}

} // namespace

ColourDepth colourDepthFor(const char* colorterm, int terminalColours) {
    if (colorterm != nullptr &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
        return ColourDepth::direct;
    }
    return terminalColours >= 256 ? ColourDepth::palette256 : ColourDepth::ansi8;
}

int paletteColour(Rgb colour) {
    const int r = nearestLevel(colour.red);
    const int g = nearestLevel(colour.green);
    const int b = nearestLevel(colour.blue);
    const int cube = 16 + 36 * r + 6 * g + b;
    // The grey ramp 232-255 runs from 8 to 238 in steps of 10.
    const int average = (colour.red + colour.green + colour.blue) / 3;
    const int greyStep = std::clamp((average - 3) / 10, 0, 23);
    const int grey = 8 + 10 * greyStep;
    const bool greyIsNearer = distance(colour, grey, grey, grey) <
                              distance(colour, cubeLevels[r], cubeLevels[g], cubeLevels[b]);
    return greyIsNearer ? 232 + greyStep : cube;
}

std::string terminalForm(const Picture& picture, const Legend& legend, ColourDepth depth) {
    std::string out;
    out.reserve(static_cast<std::size_t>(picture.columns * picture.rows) * 8);
    for (int row = 0; row + 1 < picture.rows; row += 2) {
        appendRow(out, picture, row, depth);
    }
    out += '\n';
    for (int terrain = 0; terrain < terrainCount; ++terrain) {
        const PictureCell swatch{static_cast<Terrain>(terrain), false};
        out += "\x1b[" + colourParameters(swatch, false, depth) + "m" + fullBlocks + resetColours +
               " " + legendLine(swatch.terrain, legend.perTerrain[terrain]) + '\n';
    }
    if (legend.comparison) {
        out += "   " + changedLine(legend.shown) + '\n';
    }
    return out;
}
