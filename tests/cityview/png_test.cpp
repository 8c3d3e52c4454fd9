/*
 * Writes a picture with writePng, reads it back through libpng and compares it pixel by pixel with
 * the cells it came from. The scale is fixed at 4 pixels a cell, so 120 by 100 cells make 480 by
 * 400 pixels. The second test covers writes that must fail, and both count the folder's entries to
 * catch a leftover temporary file.
 */
#include "city_maps.hpp"
#include "png_form.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct ReadBack {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<std::uint8_t> rgb;
    // Expects x and y inside the image. Three bytes a pixel: at width 480, pixel 1, 1 starts at
    // byte (480 + 1) * 3 = 1443.
    Rgb at(png_uint_32 x, png_uint_32 y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

ReadBack readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ReadBack back;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
        return back;
    }
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGB;
    back.width = image.width;
    back.height = image.height;
    back.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, back.rgb.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "libpng cannot decode " << path << ": " << image.message;
    }
    return back;
}

class Png : public ::testing::Test {
  protected:
    // Has to stay above folder, which refers to its path.
    ScratchDir scratch;
    const std::filesystem::path& folder = scratch.path;
};

TEST_F(Png, EveryCellIsFourByFourPixelsOfItsColour) {
    const CityMap before = filledMap(0xFFFF);
    CityMap after = before;
    setCell(after, 0, 0x0000);     // column 0, row 0: ground
    setCell(after, 199, 0x0002);   // column 1, row 99: water
    setCell(after, 11900, 0x0034); // column 119, row 0: radioactive
    const Picture picture = mapPicture(after, &before);
    const std::string path = folder / "map.png";
    std::string error;
    ASSERT_TRUE(writePng(picture, path, error)) << error;

    const ReadBack png = readPng(path);
    ASSERT_EQ(png.width, 480u);
    ASSERT_EQ(png.height, 400u);
    for (png_uint_32 y = 0; y < 400; ++y) {
        for (png_uint_32 x = 0; x < 480; ++x) {
            // Integer division maps pixels back to cells: x from 4 to 7 is column 1.
            const Rgb expected =
                pixelColour(picture.at(static_cast<int>(x / 4), static_cast<int>(y / 4)));
            ASSERT_EQ(png.at(x, y), expected) << x << "," << y;
        }
    }
    // The loop takes its expected colours from pixelColour, so these literal values are what would
    // catch a mistake in it. The points lie on cell edges: 4, 399 is the bottom left pixel of
    // column 1, row 99.
    EXPECT_EQ(png.at(3, 3), (Rgb{0x8B, 0x5A, 0x2B}));       // ground
    EXPECT_EQ(png.at(4, 399), (Rgb{0x28, 0x5A, 0xC8}));     // water
    EXPECT_EQ(png.at(479, 0), (Rgb{0xC8, 0xFF, 0x00}));     // radioactive
    EXPECT_EQ(png.at(4, 0), dimmed(Rgb{0x44, 0x44, 0x44})); // unchanged other
    // Without this, a dimmed() that returned its argument would pass the check above.
    EXPECT_NE(dimmed(Rgb{0x44, 0x44, 0x44}), (Rgb{0x44, 0x44, 0x44}));

    // The folder holds the picture and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(Png, FailedWriteLeavesNoFileBehind) {
    const Picture picture = mapPicture(filledMap(0x0000), nullptr);
    std::string error;
    EXPECT_FALSE(writePng(picture, (folder / "missing" / "map.png").string(), error));
    EXPECT_EQ(error, "No such file or directory");

    // A folder where the picture should go: the rename fails, the temporary goes.
    std::filesystem::create_directory(folder / "taken.png");
    EXPECT_FALSE(writePng(picture, (folder / "taken.png").string(), error));
    EXPECT_EQ(error, "Is a directory");
    // The one entry is the folder taken.png itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

} // namespace
