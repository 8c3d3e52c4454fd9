/*
 * Checks how a picture of the map becomes terminal escape codes and plain text. The first tests
 * pin down the choice of colour depth and the conversion of a colour to a palette index, with
 * xtermColour as a second source for the palette. parametersOf builds its expected values with
 * those same conversions, so a wrong conversion shows up in the earlier tests and not in the
 * terminal ones. shownCharacters works the other way and parses terminal output back into a grid
 * that can be looked up by line and column.
 */
#include "city_maps.hpp"
#include "picture.hpp"
#include "terminal_form.hpp"
#include "text_form.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// COLORTERM outranks the colour count: truecolor with 8 colours is still direct. The match is
// exact, so "yes", an empty value and TRUECOLOR fall back to the count, where 256 and 16777216
// give palette256 but 88 gives ansi8.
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

// {95, 135, 175} is steps 1, 2 and 3 of the cube, so 16 + 36 + 12 + 3 = 67. Grey 128 is 8 + 10 *
// 12, so 232 + 12 = 244. Black and white come from the cube, because the grey ramp only runs from
// 8 to 238.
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

// The xterm 256-colour palette's own colours, worked out from its definition.
Rgb xtermColour(int index) {
    // The index must be 16 to 255. The ramp starts here: 232 is grey 8 and 255 is grey 238.
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    // The steps are uneven (0, 95, 135, 175, 215, 255), so step 0 needs a case of its own.
    const auto level = [](int step) {
        return static_cast<std::uint8_t>(step ? 55 + 40 * step : 0);
    };
    // The cube index is a three-digit number in base 6 with red first: 67 - 16 = 51 splits into 1,
    // 2, 3.
    const int cube = index - 16;
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

// Distances are only compared with each other, so no square root is taken. The largest, 3 * 255 *
// 255 = 195075, fits an int.
int squaredDistance(Rgb a, Rgb b) {
    const auto square = [](int d) { return d * d; };
    return square(a.red - b.red) + square(a.green - b.green) + square(a.blue - b.blue);
}

// The eight-colour numbers in the table all differ, so matching them also proves them distinct.
// Distinct palette indexes prove distinct 24-bit colours too, since equal colours would give equal
// indexes.
TEST(Palette, EveryTerrainHasAColourOfItsOwnAtEveryDepth) {
    // On 8 colours each terrain takes the nearest of them, and no two the same.
    const struct {
        Terrain terrain;
        int ansi;
    } cases[] = {
        {Terrain::ground, 3}, {Terrain::forest, 2},      {Terrain::park, 6},  {Terrain::water, 4},
        {Terrain::rubble, 7}, {Terrain::radioactive, 5}, {Terrain::other, 1},
    };
    std::set<int> palette;
    for (const auto& c : cases) {
        const Rgb colour = lookOf(c.terrain).colour;
        EXPECT_EQ(ansiColour(colour), c.ansi) << lookOf(c.terrain).name;
        // On 256 colours, the nearest of the whole palette.
        const int index = paletteColour(colour);
        // Starts at 16 because xtermColour does not cover the first sixteen entries. A tie passes,
        // as only a strictly nearer colour is an error.
        for (int other = 16; other < 256; ++other) {
            EXPECT_LE(squaredDistance(colour, xtermColour(index)),
                      squaredDistance(colour, xtermColour(other)))
                << lookOf(c.terrain).name << " " << other;
        }
        palette.insert(index);
    }
    // The set drops duplicates, so two terrains sharing an index would leave it smaller than the
    // table.
    EXPECT_EQ(palette.size(), std::size(cases));
}

// The SGR parameters a form gives a terrain's colour, as foreground and background.
struct Parameters {
    std::string foreground, background;
};
// Water on 8 colours has number 4 and gives "34" and "44". The deeper modes use the extended
// forms, 38 or 48 followed by 5 and an index, or by 2 and three components.
Parameters parametersOf(Terrain terrain, ColourDepth depth) {
    const Rgb colour = lookOf(terrain).colour;
    const std::string rgb = std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
                            std::to_string(colour.blue);
    switch (depth) {
    case ColourDepth::ansi8:
        return {std::to_string(30 + ansiColour(colour)), std::to_string(40 + ansiColour(colour))};
    case ColourDepth::palette256:
        return {"38;5;" + std::to_string(paletteColour(colour)),
                "48;5;" + std::to_string(paletteColour(colour))};
    case ColourDepth::direct:
        return {"38;2;" + rgb, "48;2;" + rgb};
    }
    return {};
}

constexpr ColourDepth depths[] = {ColourDepth::ansi8, ColourDepth::palette256, ColourDepth::direct};

// Ground fills three cells and water one, so water is the glyph. The left character has water in
// its lower half, hence the lower half block with ground behind it. The right one is ground twice:
// a blank on the background already set, so no new code may precede it.
TEST(TerminalForm, TheRarerCellIsTheGlyphAndOnlyChangesAreSent) {
    // Two columns, two rows: ground over water, then ground over ground.
    const Picture picture{2,
                          2,
                          {{Terrain::ground, false},
                           {Terrain::ground, false},
                           {Terrain::water, false},
                           {Terrain::ground, false}}};
    for (const ColourDepth depth : depths) {
        const Parameters water = parametersOf(Terrain::water, depth);
        const Parameters ground = parametersOf(Terrain::ground, depth);
        // At full scale a character covers two rows, so this picture is one line and everything up
        // to the first line break is the map.
        const std::string out = terminalForm(picture, legendOf(picture, false), depth, Scale::full);
        // The blank after the lower half block needs no colour of its own.
        EXPECT_EQ(out.substr(0, out.find('\n') + 1),
                  "\x1b[" + water.foreground + ";" + ground.background + "m\u2584 \x1b[0m\n");
        // The legend's swatches are background-coloured blanks in the same colours.
        EXPECT_NE(out.find("\n\x1b[" + water.background + "m  \x1b[0m ~ water            1"),
                  std::string::npos)
            << out;
    }
}

// A terminal form's picture as what each character shows: its glyph and the
// last foreground and background set before it.
struct Shown {
    std::string glyph, foreground, background;
};
// Walks the output once, with the current colours carried from one character to the next, which is
// what makes it work on output that sends only changes.
std::vector<std::vector<Shown>> shownCharacters(const std::string& out) {
    // Starts with one open line. A line break opens another, so output ending in one yields an
    // empty last line.
    std::vector<std::vector<Shown>> lines(1);
    std::string foreground, background;
    for (std::size_t at = 0; at < out.size();) {
        if (out.compare(at, 2, "\x1b[") == 0) {
            const std::size_t end = out.find('m', at);
            // Skips the two bytes of the introducer and stops before the m: "\x1b[34;43m" leaves
            // "34;43".
            std::istringstream text(out.substr(at + 2, end - at - 2));
            std::vector<std::string> words;
            for (std::string word; std::getline(text, word, ';');) {
                words.push_back(word);
            }
            // 38;5;N, 38;2;R;G;B and their 48 forms are one setting each.
            for (std::size_t i = 0; i < words.size();) {
                const bool extended = words[i] == "38" || words[i] == "48";
                // Without this grouping the 5 and N of 38;5;N would be read as settings of their
                // own. Words 38, 5, 67, 48, 5, 94 become "38;5;67" and "48;5;94".
                const std::size_t length = extended ? (words[i + 1] == "5" ? 3 : 5) : 1;
                std::string setting = words[i];
                for (std::size_t j = i + 1; j < i + length; ++j) {
                    setting += ";" + words[j];
                }
                (setting[0] == '4' ? background : foreground) = setting;
                i += length;
            }
            at = end + 1;
        } else if (out[at] == '\n') {
            lines.emplace_back();
            ++at;
        } else {
            std::size_t length = 1;
            // UTF-8 continuation bytes have 10 as their top bits. The lower half block is three
            // bytes, E2 96 84, and must count as one character.
            while (at + length < out.size() && (out[at + length] & 0xC0) == 0x80) {
                ++length;
            }
            lines.back().push_back({out.substr(at, length), foreground, background});
            at += length;
        }
    }
    return lines;
}

TEST(TerminalForm, EveryLoneCellShowsAtEveryScaleAndDepth) {
    const Picture picture = mapPicture(loneCellsMap(), nullptr);
    const struct {
        Scale scale;
        std::size_t columnsPerCharacter, rowsPerCharacter;
    } scales[] = {{Scale::full, 1, 2}, {Scale::half, 2, 4}};
    for (const auto& scale : scales) {
        for (const ColourDepth depth : depths) {
            const auto lines = shownCharacters(
                terminalForm(picture, legendOf(picture, false), depth, scale.scale));
            // 50 lines at full scale and 25 at half. The legend follows the map and would add to
            // the count of drawn glyphs.
            const std::size_t pictureLines = 100 / scale.rowsPerCharacter;
            int drawn = 0;
            for (std::size_t line = 0; line < pictureLines; ++line) {
                // Stops the test on a wrong width, since the lookups below index the line
                // unchecked.
                ASSERT_EQ(lines[line].size(), 120 / scale.columnsPerCharacter) << line;
                for (const Shown& shown : lines[line]) {
                    drawn += shown.glyph == " " ? 0 : 1;
                }
            }
            EXPECT_EQ(drawn, static_cast<int>(loneCells.size()));
            for (const LoneCell& lone : loneCells) {
                const Shown& shown =
                    lines[static_cast<std::size_t>(lone.row) / scale.rowsPerCharacter]
                         [static_cast<std::size_t>(lone.column) / scale.columnsPerCharacter];
                EXPECT_NE(shown.glyph, " ") << lone.column << "," << lone.row;
                EXPECT_EQ(shown.foreground, parametersOf(lone.terrain, depth).foreground)
                    << lone.column << "," << lone.row;
                EXPECT_EQ(shown.background, parametersOf(Terrain::ground, depth).background);
            }
        }
    }
}

// Only changed cells are drawn or counted, so ground shows 0 although it fills nearly the whole
// map. The shares round down to nothing: 3 of 12000 cells is 0.025%.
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
    // 100 map rows, a blank line, seven terrains and the changed total. The checks below index up
    // to 108 and rely on this size.
    ASSERT_EQ(rows.size(), 100u + 1 + 7 + 1);
    // A row of the map: the text, then blanks to the 120th column.
    const auto row = [](std::string text) {
        text.resize(120, ' ');
        return text;
    };
    EXPECT_EQ(rows[0], row(" *"));
    EXPECT_EQ(rows[1], row("*"));
    EXPECT_EQ(rows[50], row("  f"));
    EXPECT_EQ(rows[2], std::string(120, ' '));
    EXPECT_EQ(rows[100], "");
    EXPECT_EQ(rows[101], ". ground           0   0.0%");
    EXPECT_EQ(rows[102], "f forest           1   0.0%");
    EXPECT_EQ(rows[106], "* radioactive      2   0.0%");
    EXPECT_EQ(rows[108], "  changed          3   0.0%");
}

} // namespace
