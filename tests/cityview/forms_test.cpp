#include "city_maps.hpp"
#include "half_blocks.hpp"
#include "picture.hpp"
#include "terminal_form.hpp"
#include "text_form.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(ColourDepth, TwentyFourBitOnlyWhereColortermSaysSo) {
    const struct {
        const char* colorterm;
        int colours;
        ColourDepth depth;
    } cases[] = {
        {"truecolor", 8, ColourDepth::direct},   {"24bit", 256, ColourDepth::direct},
        {"yes", 256, ColourDepth::palette256},   {nullptr, 256, ColourDepth::palette256},
        {"", 16777216, ColourDepth::palette256}, {nullptr, 8, ColourDepth::ansi8},
        {"TRUECOLOR", 88, ColourDepth::ansi8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourDepthFor(c.colorterm, c.colours), c.depth)
            << (c.colorterm ? c.colorterm : "unset") << " " << c.colours;
    }
}

TEST(PaletteColour, NearestOfTheCubeAndTheGreyRamp) {
    const struct {
        Rgb colour;
        int index;
    } cases[] = {
        {{0, 0, 0}, 16},  {{255, 255, 255}, 231}, {{95, 135, 175}, 67}, {{128, 128, 128}, 244},
        {{8, 8, 8}, 232}, {{238, 238, 238}, 255}, {{255, 0, 0}, 196},   {{0x8B, 0x5A, 0x2B}, 94},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paletteColour(c.colour), c.index)
            << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
    }
}

TEST(TerminalForm, UpperCellIsTheForegroundAndOnlyChangesAreSent) {
    // Two columns, two rows: ground over water, then ground over forest.
    const Picture picture{2,
                          2,
                          {{Terrain::ground, false},
                           {Terrain::ground, false},
                           {Terrain::water, false},
                           {Terrain::forest, true}}};
    const std::string out = terminalForm(picture, legendOf(picture, true), ColourDepth::direct);
    const std::string row = "\x1b[38;2;139;90;43;48;2;40;90;200m\u2580"
                            "\x1b[48;2;26;46;26m\u2580\x1b[0m\n";
    ASSERT_EQ(out.substr(0, row.size()), row);

    const std::string palette =
        terminalForm(picture, legendOf(picture, true), ColourDepth::palette256);
    EXPECT_EQ(palette.rfind("\x1b[38;5;94;48;5;26m\u2580\x1b[48;5;", 0), 0u) << palette;
    const std::string ansi = terminalForm(picture, legendOf(picture, true), ColourDepth::ansi8);
    EXPECT_EQ(ansi.rfind("\x1b[33;44m\u2580\x1b[40m\u2580\x1b[0m\n", 0), 0u) << ansi;

    // The legend: a swatch of each terrain's colour, its line, then the total.
    EXPECT_NE(out.find("\n\x1b[38;2;40;90;200m\u2588\u2588\x1b[0m ~ water            1   0.0%\n"),
              std::string::npos);
    EXPECT_NE(out.find("\n   " + changedLine(3) + "\n"), std::string::npos);
}

std::vector<int> blocksPerLine(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return halfBlocksPerLine(lines);
}

TEST(TerminalForm, FiftyRowsOfTheWholeMapOrTwentyFiveOfItsQuarter) {
    const Picture picture = mapPicture(filledMap(0x3028), nullptr);
    const Legend legend = legendOf(picture, false);
    EXPECT_EQ(blocksPerLine(terminalForm(picture, legend, ColourDepth::palette256)),
              std::vector<int>(50, 120));
    EXPECT_EQ(blocksPerLine(terminalForm(halvedPicture(picture), legend, ColourDepth::ansi8)),
              std::vector<int>(25, 60));
}

TEST(TextForm, ComparisonShowsChangedCellsAndCountsThem) {
    const CityMap before = filledMap(0x0000);
    CityMap after = before;
    setCell(after, 1, 0x0034);   // column 0, row 1
    setCell(after, 100, 0x0034); // column 1, row 0
    setCell(after, 250, 0x3025); // column 2, row 50
    const Picture picture = mapPicture(after, &before);
    const std::string text = textForm(picture, legendOf(picture, true));
    std::istringstream lines(text);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 100u + 1 + 7 + 1);
    EXPECT_EQ(rows[0], " *" + std::string(118, ' '));
    EXPECT_EQ(rows[1], "*" + std::string(119, ' '));
    EXPECT_EQ(rows[50], "  f" + std::string(117, ' '));
    EXPECT_EQ(rows[2], std::string(120, ' '));
    EXPECT_EQ(rows[100], "");
    EXPECT_EQ(rows[101], ". ground           0   0.0%");
    EXPECT_EQ(rows[102], "f forest           1   0.0%");
    EXPECT_EQ(rows[106], "* radioactive      2   0.0%");
    EXPECT_EQ(rows[108], "  changed          3   0.0%");
}

} // namespace
