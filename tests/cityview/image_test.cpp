/*
 * Writes pictures as PNG and SVG files into a scratch folder, reads them back and compares them
 * with what imageLayout says should be where. The layout is computed again from the same picture
 * and caption that writeImage was given, so the two must agree for the sampled pixels to make
 * sense. legendRows and expectCells do the checks shared by the PNG tests, while the SVG test
 * searches the file's text instead. Counting the folder's entries shows whether a write left
 * anything extra behind.
 */
#include "city_maps.hpp"
#include "image_form.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Pixels are packed three bytes each, row by row from the top with no padding. A file that could
// not be opened leaves the size at 0 and the buffer empty, and at() does no range check, so check
// the size first.
struct ReadBack {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Uses libpng's simplified reading: the version must be set before the first call, which then
// fills in the width and height. Failures are reported to the running test and do not stop it.
ReadBack readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ReadBack back;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
        return back;
    }
    // Must come before PNG_IMAGE_SIZE, which works out the buffer size from the format, here three
    // bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    back.width = image.width;
    back.height = image.height;
    back.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, which at() depends on.
    if (png_image_finish_read(&image, nullptr, back.rgb.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "libpng cannot decode " << path << ": " << image.message;
    }
    return back;
}

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class Image : public ::testing::Test {
  protected:
    // Declared before folder, which binds to a member of it; members are initialised in this
    // order.
    ScratchDir scratch;
    const std::filesystem::path& folder = scratch.path;

    // Counts direct entries, folders included, without going into them.
    int filesInFolder() const {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

// Each legend row as "name count" ("heading" for a heading), and the check
// that its swatch is drawn in its look's colour.
std::vector<std::string> legendRows(const ImageLayout& layout, const ReadBack& png) {
    std::vector<std::string> rows;
    for (const LegendRow& row : layout.legend) {
        std::string text = row.text;
        // Headings carry no count, so their text stands alone.
        if (row.count) {
            text += ' ';
            text += std::to_string(*row.count);
        }
        rows.push_back(text);
        if (row.look) {
            // The swatch is sampled at its middle, away from its edges.
            const Box swatch = layout.swatchOf(row);
            EXPECT_EQ(png.at(swatch.x + swatch.width / 2, swatch.y + swatch.height / 2),
                      imageColour(*row.look))
                << row.text;
        }
    }
    return rows;
}

// Every map cell's middle pixel is its look's colour.
void expectCells(const ImageLayout& layout, const Picture& picture, const ReadBack& png) {
    // ASSERT stops at the first wrong cell instead of reporting up to 12000, but it only leaves
    // this helper: the calling test goes on.
    for (int row = 0; row < picture.rows; ++row) {
        for (int column = 0; column < picture.columns; ++column) {
            const int x = layout.map.x + column * imageCellSize + imageCellSize / 2;
            const int y = layout.map.y + row * imageCellSize + imageCellSize / 2;
            ASSERT_EQ(png.at(x, y), imageColour(picture.at(column, row))) << column << "," << row;
        }
    }
}

// Six lone cells on a map of 120 by 100 leave 12000 - 6 = 11994 of ground.
TEST_F(Image, PngShowsEveryCellAndItsLegendEveryTerrainWithItsCount) {
    const Picture picture = mapPicture(loneCellsMap(), nullptr);
    const ImageCaption caption{"DUNE", "dune.cty", ""};
    const std::string path = folder / "map.png";
    std::string error;
    ASSERT_TRUE(writeImage(picture, caption, path, error)) << error;

    const ImageLayout layout = imageLayout(picture, caption);
    const ReadBack png = readPng(path);
    // A wrong size ends the test here, before pixels are looked up at positions taken from the
    // layout.
    ASSERT_EQ(png.width, static_cast<png_uint_32>(layout.width));
    ASSERT_EQ(png.height, static_cast<png_uint_32>(layout.height));
    expectCells(layout, picture, png);
    // expectCells takes its colours from imageColour. This compares with the terrain's own colour,
    // so an error in imageColour shows, and samples near the cell's corner instead of its middle.
    for (const LoneCell& lone : loneCells) {
        EXPECT_EQ(png.at(layout.map.x + lone.column * imageCellSize + 1,
                         layout.map.y + lone.row * imageCellSize + 1),
                  lookOf(lone.terrain).colour);
    }
    EXPECT_EQ(legendRows(layout, png),
              (std::vector<std::string>{"Map cells", "ground 11994", "forest 1", "park 1",
                                        "water 1", "rubble 1", "radioactive 1", "other 1"}));
    EXPECT_EQ(layout.title, "DUNE");
    EXPECT_EQ(layout.subtitle, "dune.cty, 120 \u00D7 100 cells");
    // Nothing beside the picture: no temporary file.
    EXPECT_EQ(filesInFolder(), 1);
}

// The old map is all ground, so exactly the six lone cells differ. No cell became ground, so
// ground is listed only under the unchanged heading.
TEST_F(Image, ComparisonLegendCountsTheChangesAndNamesTheDimmedLooks) {
    const CityMap before = filledMap(0x0000);
    const Picture picture = mapPicture(loneCellsMap(), &before);
    const ImageCaption caption{"DUNE", "dune.cty", "before.cty"};
    const std::string path = folder / "changes.png";
    std::string error;
    ASSERT_TRUE(writeImage(picture, caption, path, error)) << error;

    const ImageLayout layout = imageLayout(picture, caption);
    const ReadBack png = readPng(path);
    expectCells(layout, picture, png);
    // Cell 0, 0 is unchanged ground and must have the dimmed colour.
    EXPECT_EQ(png.at(layout.map.x + 2, layout.map.y + 2), dimmed(lookOf(Terrain::ground).colour));
    EXPECT_EQ(legendRows(layout, png),
              (std::vector<std::string>{"Changed cells became", "forest 1", "park 1", "water 1",
                                        "rubble 1", "radioactive 1", "other 1", "changed in all 6",
                                        "Unchanged cells (dimmed)", "ground 11994"}));
    EXPECT_EQ(layout.subtitle, "dune.cty, changes since before.cty, 120 \u00D7 100 cells");
}

// A control character is shown by its code point, and a byte that is not UTF-8 as a four-character
// escape. That is how 64 bytes become 256 characters.
TEST_F(Image, TitlesShowNoControlCharacterAndStayInTheImage) {
    const Picture picture = mapPicture(filledMap(0), nullptr);
    const ImageLayout layout = imageLayout(picture, {"RED\x1b[31m\xE9", "a\nb.cty", ""});
    EXPECT_EQ(layout.title, "REDU+001B[31m\\xE9");
    EXPECT_EQ(layout.subtitle, "aU+000Ab.cty, 120 \u00D7 100 cells");

    // A name of 64 bytes that are not text, 256 characters shown, and as long a
    // file name: both lines end short of the right margin.
    const std::string path = folder / "long.png";
    const ImageCaption caption{std::string(64, '\xFF'), std::string(200, 'x'), ""};
    std::string error;
    ASSERT_TRUE(writeImage(picture, caption, path, error)) << error;
    const ReadBack png = readPng(path);
    int inked = 0;
    // Scans the 14 rightmost pixel columns above the map, where any pixel that is not white means
    // a title ran too far.
    for (int y = 0; y < imageLayout(picture, caption).map.y; ++y) {
        for (int x = static_cast<int>(png.width) - 14; x < static_cast<int>(png.width); ++x) {
            inked += png.at(x, y) == Rgb{255, 255, 255} ? 0 : 1;
        }
    }
    EXPECT_EQ(inked, 0);
}

TEST_F(Image, SvgDrawsEveryTerrainInItsColour) {
    const Picture picture = mapPicture(loneCellsMap(), nullptr);
    const std::string path = folder / "map.svg";
    std::string error;
    ASSERT_TRUE(writeImage(picture, {"DUNE", "dune.cty", ""}, path, error)) << error;
    const std::string svg = readBytes(path);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
    const ImageLayout layout = imageLayout(picture, {"DUNE", "dune.cty", ""});
    EXPECT_NE(svg.find("width=\"" + std::to_string(layout.width) + "px\""), std::string::npos);
    // cairo writes a colour as three percentages.
    std::set<std::vector<int>> fills;
    const std::string fill = "fill:rgb(";
    for (std::size_t at = svg.find(fill); at != std::string::npos; at = svg.find(fill, at + 1)) {
        double red = 0, green = 0, blue = 0;
        // A result of 3 means that all three percentages were read; fills written another way are
        // passed over.
        if (std::sscanf(svg.c_str() + at + fill.size(), "%lf%%,%lf%%,%lf%%", &red, &green, &blue) ==
            3) {
            // Percentages scale back by 2.55 and need rounding: 54.5098 gives 138.99999, which a
            // plain cast would cut to 138.
            fills.insert({static_cast<int>(std::lround(red * 2.55)),
                          static_cast<int>(std::lround(green * 2.55)),
                          static_cast<int>(std::lround(blue * 2.55))});
        }
    }
    // Other fills may be present; the test only asks that no terrain's colour is absent.
    for (int terrain = 0; terrain < terrainCount; ++terrain) {
        const Rgb colour = lookOf(static_cast<Terrain>(terrain)).colour;
        EXPECT_TRUE(fills.contains({colour.red, colour.green, colour.blue}))
            << lookOf(static_cast<Terrain>(terrain)).name;
    }
    EXPECT_EQ(filesInFolder(), 1);
}

TEST_F(Image, ReplacesAnOldImageWholeOrLeavesItAndNothingElse) {
    const Picture picture = mapPicture(filledMap(0x0000), nullptr);
    const std::string path = folder / "map.png";
    // The temporary stream is closed at the end of this statement, so the old contents are on disk
    // before writeImage runs.
    std::ofstream(path) << "old picture";
    std::string error;
    ASSERT_TRUE(writeImage(picture, {"DUNE", "dune.cty", ""}, path, error)) << error;
    // The eight bytes that open a PNG file, proof that the old text is gone.
    EXPECT_EQ(readBytes(path).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(filesInFolder(), 1);

    EXPECT_FALSE(writeImage(picture, {}, (folder / "missing" / "map.png").string(), error));
    EXPECT_EQ(error, "No such file or directory");
    // A folder where the picture should go stays.
    std::filesystem::create_directory(folder / "taken.png");
    // error still holds the previous message, so the next check also proves that it is replaced.
    EXPECT_FALSE(writeImage(picture, {}, (folder / "taken.png").string(), error));
    EXPECT_EQ(error, "Is a directory");
    // The two entries are map.png and the folder taken.png.
    EXPECT_EQ(filesInFolder(), 2);
}

} // namespace
