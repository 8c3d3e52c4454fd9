/*
 * Computes the position of everything in the image before anything is drawn. The map box is placed
 * first, the legend's left edge and the image's size follow from it, and the legend rows are then
 * stacked downwards by a running baseline. The looks counted in the picture decide which rows
 * appear.
 */
#include "image_layout.hpp"

#include "visible_text.hpp"

namespace {

constexpr int margin = 14;
constexpr int titleHeight = 44;
constexpr int numbersHeight = 14; // the column numbers over the map
constexpr int numbersWidth = 24;  // the row numbers left of it
constexpr int legendGap = 24;
constexpr int legendWidth = 230;
constexpr int rowHeight = 20;

// The rows of the terrains that have cells of the given look, and the
// baseline after them.
int addTerrainRows(std::vector<LegendRow>& rows, const LookCounts& counts, bool dimmed,
                   int baseline) {
    for (int terrain = 0; terrain < terrainCount; ++terrain) {
        const PictureCell look{static_cast<Terrain>(terrain), dimmed};
        // A terrain without cells of this look takes no row and leaves no gap, since the baseline
        // moves only when a row is added.
        if (counts.of(look) > 0) {
            rows.push_back({lookOf(look.terrain).name, look, counts.of(look), baseline});
            baseline += rowHeight;
        }
    }
    return baseline;
}

std::string subtitleOf(const ImageCaption& caption, const Picture& picture) {
    std::string subtitle = visibleText(caption.cityFile);
    if (!caption.beforeFile.empty()) {
        subtitle += ", changes since " + visibleText(caption.beforeFile);
    }
    return subtitle + ", " + std::to_string(picture.columns) + " \u00D7 " +
           std::to_string(picture.rows) + " cells";
}

} // namespace

ImageLayout imageLayout(const Picture& picture, const ImageCaption& caption) {
    ImageLayout layout{};
    layout.title = visibleText(caption.cityName);
    layout.subtitle = subtitleOf(caption, picture);
    // The map starts at x = 14 + 24 = 38 and y = 14 + 44 + 14 = 72. With 120 columns it is 480
    // pixels wide, which puts the legend at 542 and makes the image 772 wide.
    layout.map = {margin + numbersWidth, margin + titleHeight + numbersHeight,
                  picture.columns * imageCellSize, picture.rows * imageCellSize};
    layout.legendLeft = layout.map.x + layout.map.width + legendGap;
    layout.width = layout.legendLeft + legendWidth;
    layout.height = layout.map.y + layout.map.height + margin;

    const LookCounts counts = lookCountsOf(picture);
    int baseline = layout.map.y + 12;
    const bool comparison = !caption.beforeFile.empty();
    layout.legend.push_back({comparison ? "Changed cells became" : "Map cells", {}, {}, baseline});
    baseline = addTerrainRows(layout.legend, counts, false, baseline + rowHeight);
    if (comparison) {
        int changed = 0;
        // In a comparison the looks that are not dimmed belong to the changed cells, so their sum
        // is the total.
        for (int terrain = 0; terrain < terrainCount; ++terrain) {
            changed += counts.of({static_cast<Terrain>(terrain), false});
        }
        // This row has a count, even when it is 0, and that keeps it from being drawn as a
        // heading, which has neither look nor count.
        layout.legend.push_back({"changed in all", {}, changed, baseline});
        if (changed < static_cast<int>(picture.cells.size())) {
            // Two steps leave one blank row: with two changed terrains at 104 and 124, the total
            // is at 144 and this heading at 184.
            baseline += 2 * rowHeight;
            layout.legend.push_back({"Unchanged cells (dimmed)", {}, {}, baseline});
            addTerrainRows(layout.legend, counts, true, baseline + rowHeight);
        }
    }
    return layout;
}
