#include "terminal_form.hpp"

#include "character_cell.hpp"
#include "text_form.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr const char* resetColours = "\x1b[0m";

// The SGR parameters that give a look's colour as foreground or background.
std::string colourParameters(const PictureCell& cell, bool background, ColourDepth depth) {
    const Rgb colour =
        cell.dimmed ? dimmed(lookOf(cell.terrain).colour) : lookOf(cell.terrain).colour;
    const int layer = background ? 48 : 38;
    char text[32];
    switch (depth) {
    case ColourDepth::ansi8:
        // Eight colours have no dim shade: unchanged cells are black.
        static_cast<void>(std::snprintf(text, sizeof text, "%d",
                                        layer - 8 + (cell.dimmed ? 0 : ansiColour(colour))));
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

// The quadrants of the character at column and line, from a picture whose
// characters are cellsAcross cells wide and two cells tall.
Quadrants quadrantsAt(const Picture& picture, int column, int line, int cellsAcross) {
    const int left = column * cellsAcross;
    const int right = left + cellsAcross - 1;
    return {picture.at(left, 2 * line), picture.at(right, 2 * line), picture.at(left, 2 * line + 1),
            picture.at(right, 2 * line + 1)};
}

void appendLines(std::string& out, const Picture& picture, int cellsAcross,
                 const LookCounts& counts, ColourDepth depth) {
    for (int line = 0; line < picture.rows / 2; ++line) {
        // Only the colours that differ from the character before are sent,
        // and a blank sends no foreground.
        std::optional<PictureCell> foreground;
        std::optional<PictureCell> background;
        for (int column = 0; column < picture.columns / cellsAcross; ++column) {
            const CharacterCell character =
                characterFor(quadrantsAt(picture, column, line, cellsAcross), counts);
            const bool blank = character.glyph[0] == ' ';
            std::string parameters;
            if (!blank && foreground != character.foreground) {
                parameters = colourParameters(character.foreground, false, depth);
                foreground = character.foreground;
            }
            if (background != character.background) {
                if (!parameters.empty()) {
                    parameters += ';';
                }
                parameters += colourParameters(character.background, true, depth);
                background = character.background;
            }
            if (!parameters.empty()) {
                out += "\x1b[" + parameters + "m";
            }
            out += character.glyph;
        }
        // Reset before the line end, so no background runs on to the terminal's edge.
        out += resetColours;
        out += '\n';
    }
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

int distance(Rgb a, Rgb b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// ANSI order: black, red, green, yellow (brown on the VGA), blue, magenta, cyan, white.
constexpr Rgb ansiColours[8] = {{0, 0, 0},   {170, 0, 0},   {0, 170, 0},   {170, 85, 0},
                                {0, 0, 170}, {170, 0, 170}, {0, 170, 170}, {170, 170, 170}};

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
    const Rgb cubeColour{static_cast<std::uint8_t>(cubeLevels[r]),
                         static_cast<std::uint8_t>(cubeLevels[g]),
                         static_cast<std::uint8_t>(cubeLevels[b])};
    // The grey ramp 232-255 runs from 8 to 238 in steps of 10.
    const int average = (colour.red + colour.green + colour.blue) / 3;
    const int greyStep = std::clamp((average - 3) / 10, 0, 23);
    const auto grey = static_cast<std::uint8_t>(8 + 10 * greyStep);
    const bool greyIsNearer = distance(colour, {grey, grey, grey}) < distance(colour, cubeColour);
    return greyIsNearer ? 232 + greyStep : cube;
}

int ansiColour(Rgb colour) {
    int best = 0;
    for (int index = 1; index < 8; ++index) {
        if (distance(colour, ansiColours[index]) < distance(colour, ansiColours[best])) {
            best = index;
        }
    }
    return best;
}

std::string terminalForm(const Picture& picture, const Legend& legend, ColourDepth depth,
                         Scale scale) {
    const LookCounts counts = lookCountsOf(picture);
    std::string out;
    out.reserve(static_cast<std::size_t>(picture.columns * picture.rows) * 8);
    if (scale == Scale::full) {
        appendLines(out, picture, 1, counts, depth);
    } else {
        appendLines(out, pairedRows(picture, counts), 2, counts, depth);
    }
    out += '\n';
    for (int terrain = 0; terrain < terrainCount; ++terrain) {
        // A swatch of background-coloured blanks: block glyphs can show seams.
        const PictureCell swatch{static_cast<Terrain>(terrain), false};
        out += "\x1b[" + colourParameters(swatch, true, depth) + "m  " + resetColours + " " +
               legendLine(swatch.terrain, legend.perTerrain[static_cast<std::size_t>(terrain)]) +
               '\n';
    }
    if (legend.comparison) {
        out += "   " + changedLine(legend.shown) + '\n';
    }
    return out;
}
