#pragma once

#include "picture.hpp"

#include <optional>
#include <string>
#include <vector>

// Where everything of the map's image goes, in pixels from the top-left: a
// title and a subtitle line, the map with a grid and its column and row numbers every 10
// cells, and beside it the legend.

inline constexpr int imageCellSize = 4; // pixels a side of a map cell
inline constexpr int gridStep = 10;     // cells between grid lines
inline constexpr int swatchSize = 14;   // pixels a side of a legend swatch

struct Box {
    int x, y, width, height;
};

struct LegendRow {
    std::string text;                // a heading, or a terrain's name
    std::optional<PictureCell> look; // on a terrain's row: the look its swatch shows
    std::optional<int> count;        // cells, shown with their share of the map
    int baseline;                    // of the row's text
};

struct ImageLayout {
    int width, height;
    std::string title;    // the city's name
    std::string subtitle; // its file, the file it is compared with, the map's size
    Box map;
    int legendLeft;
    std::vector<LegendRow> legend;
    Box swatchOf(const LegendRow& row) const {
        return {legendLeft, row.baseline - swatchSize + 2, swatchSize, swatchSize};
    }
};

// What the title names; every text is shown as visibleText gives it.
struct ImageCaption {
    std::string cityName;
    std::string cityFile;
    std::string beforeFile; // empty: no comparison
};

// The legend lists every look the picture has: in a comparison, first the
// terrains cells changed to and their total, then the dimmed looks of the
// unchanged cells.
ImageLayout imageLayout(const Picture& picture, const ImageCaption& caption);
