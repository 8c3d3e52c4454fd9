/*
 * Runs rewriteMap on an in-memory city and checks the cells, the printed text and how many random
 * numbers were used. The fixture seeds the generator with 1 before each test, and its rewrite
 * helper works on a copy of the original city, so cells can be compared before and after. Because
 * the first draws from that state are known, single cells can be worked out by hand. A later
 * nextRandom shows whether the rewrite drew anything.
 */
#include "rewrite.hpp"

#include "city_fixture.hpp"
#include "output_capture.hpp"
#include "random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

class RewriteMap : public ::testing::Test {
  protected:
    void SetUp() override { seedRandom(1); }

    // Each call starts from an untouched copy but does not reseed, so a second call carries on
    // from the generator state the first one left. The printed text goes to output, replacing that
    // of the call before.
    Bytes rewrite(const RewriteSettings& settings, bool showProgress = true) {
        Bytes city = original;
        OutputCapture out;
        rewriteMap(city.data(), settings, out.stream(), showProgress);
        output = out.text();
        return city;
    }

    static RewriteSettings withFeatures(std::int16_t radioactive, std::int16_t water,
                                        std::int16_t rubble) {
        RewriteSettings settings;
        settings.features = radioactiveFeature | waterFeature | rubbleFeature;
        settings.radioactivePercent = radioactive;
        settings.waterPercent = water;
        settings.rubblePercent = rubble;
        return settings;
    }

    const Bytes original = makeCity("TEST");
    std::string output;
};

// Whatever changed, it changed only inside the map.
void expectOnlyMapTouched(const Bytes& city, const Bytes& original) {
    // An ASSERT leaves only this helper, not the calling test. It stops here on a size mismatch,
    // so std::equal cannot run past the end of a shorter original.
    ASSERT_EQ(city.size(), original.size());
    EXPECT_TRUE(std::equal(city.begin(), city.begin() + firstCellOffset, original.begin()));
}

TEST_F(RewriteMap, ProgressLinesAndFinalLine) {
    rewrite(RewriteSettings{}, false);
    EXPECT_EQ(output, "\nFinal Position : 27248\n");
    rewrite(RewriteSettings{});
    EXPECT_EQ(output, progressText(true));

    // And that text is what users see: 356 lines from 3300 to 27200.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\r'), 356);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(output.rfind("Position :  3300\rPosition :  3400\rPosition :  3434\r"
                           "Position :  3500\r",
                           0),
              0u);
    const std::string ending = "Position : 27200\r\nFinal Position : 27248\n";
    EXPECT_EQ(output.substr(output.size() - ending.size()), ending);
}

TEST_F(RewriteMap, NothingAskedKeepsEveryByteAndDrawsNothing) {
    EXPECT_EQ(rewrite(RewriteSettings{}), original);
    // 41 is the first number after seedRandom(1). One draw inside rewrite would make this 18467.
    EXPECT_EQ(nextRandom(), 41); // still the first draw of state 1
}

TEST_F(RewriteMap, ConversionWritesEveryCellAndDrawsNothing) {
    const struct {
        Conversion conversion;
        TileCode tile;
    } cases[] = {{toGround, 0x0000}, {toForest, 0x3025}, {toPark, 0x3028}};
    for (const auto& c : cases) {
        // The loop stays within one test, so the generator is reseeded by hand. Otherwise the
        // nextRandom below would move the state on, and the next case would not see 41.
        SetUp();
        RewriteSettings settings;
        settings.conversion = c.conversion;
        settings.baseTile = c.tile;
        const Bytes city = rewrite(settings);
        expectOnlyMapTouched(city, original);
        for (std::size_t cell = 0; cell < cellCount; ++cell) {
            ASSERT_EQ(cellAt(city, cell), c.tile) << "cell " << cell;
        }
        EXPECT_EQ(output, progressText(true));
        EXPECT_EQ(nextRandom(), 41);
    }
}

TEST_F(RewriteMap, RubbleAtTenPercentFromStateOne) {
    RewriteSettings settings;
    settings.features = rubbleFeature;
    settings.rubblePercent = 10;
    const Bytes city = rewrite(settings);
    // A cell is stored high byte first: 0x30 then 0x2C reads as tile 0x302C. Cell 0 starts at byte
    // 3248.
    EXPECT_EQ(city[3248], 0x30); // draw 1: randomNumber gives 1
    EXPECT_EQ(city[3249], 0x2C);
    EXPECT_EQ(cellAt(city, 1), cellAt(original, 1)); // 57
    EXPECT_EQ(cellAt(city, 2), cellAt(original, 2)); // 20
    expectOnlyMapTouched(city, original);

    int rubble = 0;
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        rubble += cellAt(city, cell) == 0x302C ? 1 : 0;
    }
    EXPECT_EQ(rubble, 1065);
}

// From state 1 randomNumber(100) gives 1, 57, 20, 81, 59, 48, 36, 90, 83, 75, 18, 86:
// three draws a cell, radioactivity first, then water, then rubble.
TEST_F(RewriteMap, DrawOrderAndLastFeatureWins) {
    // The percentages are radioactivity 60, water 50 and rubble 30. Cell 0 draws 1, 57 and 20, so
    // radioactivity and rubble both hit, and the later one stays.
    const Bytes city = rewrite(withFeatures(60, 50, 30));
    EXPECT_EQ(cellAt(city, 0), 0x302C);              // 1 < 60 and 20 < 30: rubble wins
    EXPECT_EQ(cellAt(city, 1), cellAt(original, 1)); // 81, 59, 48: none
    EXPECT_EQ(cellAt(city, 2), 0x0034);              // 36 < 60 only
    EXPECT_EQ(cellAt(city, 3), 0x0002);              // 18 < 50 only
}

TEST_F(RewriteMap, ZeroPercentStillDrawsSoOthersLandAlike) {
    // Cell 3 still gets water from its second draw, 18. If a zero percentage skipped its draw, the
    // later features would see shifted numbers and land elsewhere.
    const Bytes city = rewrite(withFeatures(0, 50, 30));
    EXPECT_EQ(cellAt(city, 0), 0x302C);
    EXPECT_EQ(cellAt(city, 1), cellAt(original, 1));
    EXPECT_EQ(cellAt(city, 2), cellAt(original, 2)); // radioactivity never placed
    EXPECT_EQ(cellAt(city, 3), 0x0002);
}

// randomNumber(100) is never below 1 and the comparison is strict, so 1 < 1 fails on the lowest
// draw too.
TEST_F(RewriteMap, OnePercentNeverPlaces) {
    const Bytes city = rewrite(withFeatures(1, 1, 1));
    EXPECT_EQ(city, original);
}

TEST_F(RewriteMap, FeatureOverridesTheConversion) {
    RewriteSettings settings = withFeatures(60, 50, 30);
    settings.conversion = toForest;
    settings.baseTile = forestTile;
    const Bytes city = rewrite(settings);
    EXPECT_EQ(cellAt(city, 0), 0x302C);
    // No feature hits cell 1, so it keeps the base tile, where the same draws without a conversion
    // leave the original one.
    EXPECT_EQ(cellAt(city, 1), 0x3025);
    EXPECT_EQ(cellAt(city, 2), 0x0034);
    EXPECT_EQ(cellAt(city, 3), 0x0002);
}

TEST_F(RewriteMap, AllAtHundredIsNearlyAllRubble) {
    const Bytes city = rewrite(withFeatures(100, 100, 100));
    expectOnlyMapTouched(city, original);
    std::map<std::uint16_t, int> counts;
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        ++counts[cellAt(city, cell)];
    }
    // A draw of 100 or 101 is not below 100, so even a full percentage misses sometimes. Water
    // shows where only the rubble draw missed, radioactivity where the water draw missed as well.
    // The counts add up to the 12000 cells.
    EXPECT_EQ(counts, (std::map<std::uint16_t, int>{{0x302C, 11872}, {0x0002, 126}, {0x0034, 2}}));
    EXPECT_EQ(cellAt(city, 71), 0x0002); // the first cell whose rubble draw failed
}

TEST_F(RewriteMap, SameSeedSameMap) {
    const RewriteSettings settings = withFeatures(7, 13, 21);
    const Bytes first = rewrite(settings);
    // Returns the generator to state 1, so the second rewrite sees the draws of the first.
    SetUp();
    EXPECT_EQ(rewrite(settings), first);
}

} // namespace
