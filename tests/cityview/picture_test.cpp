#include "character_cell.hpp"
#include "city_maps.hpp"
#include "picture.hpp"
#include "text_form.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Classify, ExactlyTheSixTerrainsOfTervanAndOther) {
    const struct {
        std::uint8_t high, low;
        Terrain terrain;
    } cases[] = {
        {0x00, 0x00, Terrain::ground}, {0x30, 0x25, Terrain::forest},
        {0x30, 0x28, Terrain::park},   {0x00, 0x02, Terrain::water},
        {0x30, 0x2C, Terrain::rubble}, {0x00, 0x34, Terrain::radioactive},
        {0x25, 0x30, Terrain::other}, // forest's bytes the other way round
        {0x00, 0x01, Terrain::other},  {0x30, 0x00, Terrain::other},
        {0x30, 0x26, Terrain::other},  {0x01, 0x34, Terrain::other},
        {0xFF, 0xFF, Terrain::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifyCell(c.high, c.low), c.terrain) << int{c.high} << " " << int{c.low};
    }
}

TEST(MapPicture, CellsAreStoredColumnByColumn) {
    CityMap map = filledMap(0xFFFF);
    for (std::size_t cell = 0; cell < 100; ++cell) {
        setCell(map, cell, 0x0002);
    }
    const Picture picture = mapPicture(map, nullptr);
    ASSERT_EQ(picture.columns, 120);
    ASSERT_EQ(picture.rows, 100);
    const std::string text = textForm(picture, legendOf(picture, false));
    std::string expected;
    for (int row = 0; row < 100; ++row) {
        expected += "~" + std::string(119, '#') + "\n";
    }
    expected += "\n";
    expected += ". ground           0   0.0%\n"
                "f forest           0   0.0%\n"
                "p park             0   0.0%\n"
                "~ water          100   0.8%\n"
                "r rubble           0   0.0%\n"
                "* radioactive      0   0.0%\n"
                "# other        11900  99.2%\n";
    EXPECT_EQ(text, expected);

    // The 101st cell is the top of the second column.
    setCell(map, 100, 0x302C);
    EXPECT_EQ(mapPicture(map, nullptr).at(1, 0).terrain, Terrain::rubble);
}

TEST(MapPicture, ComparisonDimsExactlyTheCellsWhoseTwoBytesAreTheSame) {
    const CityMap before = filledMap(0x0000);
    CityMap after = before;
    setCell(after, 0, 0x302C);     // a terrain for another
    setCell(after, 5, 0x0001);     // low byte only, still not a terrain: other
    setCell(after, 11999, 0x0100); // high byte only
    const Picture picture = mapPicture(after, &before);
    int changed = 0;
    for (const PictureCell& cell : picture.cells) {
        changed += cell.dimmed ? 0 : 1;
    }
    EXPECT_EQ(changed, 3);
    EXPECT_FALSE(picture.at(0, 0).dimmed);
    EXPECT_FALSE(picture.at(0, 5).dimmed);
    EXPECT_FALSE(picture.at(119, 99).dimmed);
    EXPECT_TRUE(picture.at(1, 0).dimmed);

    const Legend legend = legendOf(picture, true);
    EXPECT_EQ(legend.shown, 3);
    EXPECT_EQ(legend.perTerrain[static_cast<int>(Terrain::rubble)], 1);
    EXPECT_EQ(legend.perTerrain[static_cast<int>(Terrain::other)], 2);
    EXPECT_EQ(legend.perTerrain[static_cast<int>(Terrain::ground)], 0);
}

// A picture from rows of terrain letters (g f p w r x o); upper case is dimmed.
Picture pictureOf(const std::vector<std::string>& rows) {
    const std::string letters = "gfpwrxo";
    Picture picture{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows) {
        for (const char letter : row) {
            const auto lower = static_cast<char>(std::tolower(letter));
            picture.cells.push_back({static_cast<Terrain>(letters.find(lower)), letter != lower});
        }
    }
    return picture;
}

TEST(PairedRows, EachCellIsTheRarerOfTwoAboveEachOther) {
    // Ground is common, rubble and water rare; water the rarest. A changed
    // cell goes before any unchanged one.
    const Picture picture = pictureOf({
        "gggggrWg",
        "grwrwwgg",
        "gggggggg",
        "gggggggg",
    });
    const Picture paired = pairedRows(picture, lookCountsOf(picture));
    ASSERT_EQ(paired.columns, 8);
    ASSERT_EQ(paired.rows, 2);
    const std::vector<PictureCell> top = {
        {Terrain::ground, false}, {Terrain::rubble, false}, {Terrain::water, false},
        {Terrain::rubble, false}, {Terrain::water, false},  {Terrain::water, false},
        {Terrain::ground, false}, {Terrain::ground, false},
    };
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(paired.at(column, 0), top[static_cast<std::size_t>(column)]) << column;
        EXPECT_EQ(paired.at(column, 1), (PictureCell{Terrain::ground, false})) << column;
    }
}

TEST(CharacterFor, TheRarestLookIsDrawnAndNoLoneCellIsLost) {
    // Counts over a whole picture: ground common, then forest, rubble, water.
    const Picture counted = pictureOf({std::string(50, 'g') + std::string(20, 'f') +
                                       std::string(5, 'r') + std::string(2, 'w') + "GGGG"});
    const LookCounts counts = lookCountsOf(counted);
    const struct {
        std::string quadrants; // upper left, upper right, lower left, lower right
        const char* glyph;
        char foreground, background;
    } cases[] = {
        {"gggg", " ", 'g', 'g'},      // one look: a blank on it, no glyph edge
        {"rggg", "\u2598", 'r', 'g'}, // a lone cell in each corner
        {"grgg", "\u259D", 'r', 'g'}, {"ggrg", "\u2596", 'r', 'g'}, {"gggr", "\u2597", 'r', 'g'},
        {"ffgg", "\u2580", 'f', 'g'}, {"ggff", "\u2584", 'f', 'g'}, {"fgfg", "\u258C", 'f', 'g'},
        {"gfgf", "\u2590", 'f', 'g'}, {"fggf", "\u259A", 'f', 'g'}, {"gffg", "\u259E", 'f', 'g'},
        {"gfff", "\u259F", 'f', 'g'}, // rarer, though more of it
        {"wrgg", "\u2598", 'w', 'g'}, // two features: the rarer is drawn, on the commoner ground
        {"wrrg", "\u2598", 'w', 'r'}, // rubble outnumbers ground among the rest
        {"wfrg", "\u2598", 'w', 'r'}, // a tie among the rest goes to the rarer
        {"Gggg", "\u259F", 'g', 'G'}, // a changed cell goes before a rarer unchanged one
    };
    for (const auto& c : cases) {
        const Picture cells = pictureOf({c.quadrants});
        const Quadrants quadrants = {cells.cells[0], cells.cells[1], cells.cells[2],
                                     cells.cells[3]};
        const CharacterCell character = characterFor(quadrants, counts);
        EXPECT_STREQ(character.glyph, c.glyph) << c.quadrants;
        EXPECT_EQ(character.foreground, pictureOf({std::string(1, c.foreground)}).cells[0])
            << c.quadrants;
        EXPECT_EQ(character.background, pictureOf({std::string(1, c.background)}).cells[0])
            << c.quadrants;
    }
}

} // namespace
