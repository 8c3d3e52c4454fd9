/*
 * Pins the generator to known sequences, since the map tests and their hand-worked cells rest on
 * them. The state is global, so a test calls seedRandom before it draws, and reseeding with the
 * same value replays the same numbers. nextRandom gives the raw draw, and randomNumber and chance
 * are checked against it.
 */
#include "random.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Random, FromStateOneTheSequenceIsKnown) {
    seedRandom(1);
    EXPECT_EQ(nextRandom(), 41);
    EXPECT_EQ(nextRandom(), 18467);
    EXPECT_EQ(nextRandom(), 6334);

    // The same three draws scaled: 1 + 100 * 18467 / 32767 is 1 + 56 = 57.
    seedRandom(1);
    EXPECT_EQ(randomNumber(100), 1);
    EXPECT_EQ(randomNumber(100), 57);
    EXPECT_EQ(randomNumber(100), 20);
}

TEST(Random, ClockSeedIsTheLowSixteenBitsAndBitTwelveIsCleared) {
    EXPECT_EQ(clockSeed([] { return std::time_t{0x7F1FFF}; }), 0x1FFF);
    EXPECT_EQ(seedState(0x1FFF), 0x0FFF);
    EXPECT_EQ(seedState(0xFFFF), 0xEFFF);
    EXPECT_EQ(seedState(0x0FFF), 0x0FFF);

    seedRandom(0x1000); // only bit 12: state 0
    const int fromBitTwelve = nextRandom();
    seedRandom(0);
    EXPECT_EQ(nextRandom(), fromBitTwelve);
    EXPECT_EQ(fromBitTwelve, 38); // (2531011 >> 16) & 0x7FFF
}

TEST(Random, NonPositiveRangeGivesZeroWithoutDrawing) {
    for (const std::int32_t n : {0, -1, INT32_MIN}) {
        seedRandom(1);
        EXPECT_EQ(randomNumber(n), 0);
        EXPECT_EQ(nextRandom(), 41) << "n = " << n;
    }
}

// Reseeding before the second call makes randomNumber scale the very draw held in r.
TEST(Random, HundredMatchesTheIntegerFormulaOverALongRun) {
    for (int draw = 0; draw < 65536; ++draw) {
        seedRandom(static_cast<std::uint16_t>(draw));
        const int r = nextRandom();
        seedRandom(static_cast<std::uint16_t>(draw));
        ASSERT_EQ(randomNumber(100), 1 + 100 * r / 32767) << "r = " << r;
    }
}

// The comparison is strict, so 57 fails at 57 percent and passes at 58. The last draw being the
// third of the sequence shows that each call used one.
TEST(Random, ChanceDrawsOnceWhateverThePercentage) {
    for (const std::int16_t percent : {0, 1, 2, 57, 58, 100}) {
        seedRandom(1); // randomNumber(100) gives 1, then 57
        EXPECT_EQ(chance(percent), 1 < percent) << percent;
        EXPECT_EQ(chance(percent), 57 < percent) << percent;
        EXPECT_EQ(nextRandom(), 6334) << percent;
    }
}

TEST(Random, TopDrawGivesOnePastTheRange) {
    // From seed 1967 the third draw is 32767, the one that reaches n + 1.
    seedRandom(1967);
    nextRandom();
    nextRandom();
    EXPECT_EQ(randomNumber(100), 101);

    seedRandom(1967);
    nextRandom();
    nextRandom();
    EXPECT_EQ(randomNumber(INT32_MAX), INT32_MAX); // n + 1 does not fit
}

} // namespace
