/*
 * Checks how command-line words become RewriteSettings, from the number reader and the percent
 * clamp up to the whole parser. The parser tests go through parse(), which puts the program and
 * city names before the options, runs parseArguments on writable words, and returns all it left
 * behind: status, settings, printed text and the words themselves. Status 0 goes with settings to
 * check, status 2 with the usage text. Most tests are tables of cases, labelled in failures by
 * their input or the word shown.
 */
#include "arguments.hpp"

#include "argument_words.hpp"
#include "city_fixture.hpp"
#include "output_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    int status;
    RewriteSettings settings;
    std::string output;
    std::vector<std::string> words; // as left after parsing
};

// Parses "tervan city.cty" followed by the given option words.
Parsed parse(std::vector<std::string> options) {
    std::vector<std::string> words = {"tervan", "city.cty"};
    words.insert(words.end(), options.begin(), options.end());
    // Holds its own copy of the words, so the parser's changes in place do not reach the vector
    // above until the loop below reads them back.
    ArgumentWords argv(words);
    OutputCapture out;
    RewriteSettings settings;
    const int status = parseArguments(argv.count(), argv.argv(), settings, out.stream());
    // Positions are unchanged by parsing: 0 is the program, 1 the city, and the options start at
    // 2.
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = argv.word(i);
    }
    return {status, settings, out.text(), words};
}

// Leading spaces and tabs are skipped but a newline is not, so "\n5" gives 0. One sign may follow,
// with a digit directly after it, and reading stops at the first other character. Values outside
// 32 bits stop at the nearer limit and do not wrap.
TEST(ReadNumber, ReadsLikeAtoiAndSaturates) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"10", 10},
        {"", 0},
        {"X", 0},
        {"10X", 10},
        {"  \t7", 7},
        {"+12", 12},
        {"-5", -5},
        {"--5", 0},
        {"+-5", 0},
        {" - 5", 0},
        {"\n5", 0},
        {"007", 7},
        {"65535", 65535},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999", INT32_MAX},
        {"-99999999999999999999", INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// Tries both sides of each bound and the two ends of the 16-bit range.
TEST(ClampPercent, BoundsToZeroAndHundred) {
    const std::int16_t cases[][2] = {{-32768, 0}, {-5, 0},    {0, 0},     {1, 1},
                                     {100, 100},  {101, 100}, {250, 100}, {32767, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(clampPercent(c[0]), c[1]) << c[0];
    }
}

TEST(ParseArguments, StartsFromNothingToDo) {
    // A stray word changes nothing, so these are the defaults. The 5 percent values have no effect
    // by themselves: features is 0, so none is enabled.
    const Parsed parsed = parse({"x"});
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.output, "");
    EXPECT_EQ(parsed.settings.conversion, noConversion);
    EXPECT_EQ(parsed.settings.baseTile, keepMarker);
    EXPECT_EQ(parsed.settings.features, 0u);
    EXPECT_EQ(parsed.settings.rubblePercent, 5);
    EXPECT_EQ(parsed.settings.radioactivePercent, 5);
    EXPECT_EQ(parsed.settings.waterPercent, 5);
}

// Only the first letter after the prefix counts, so "/GROUND" equals "/G". A later conversion
// replaces both the kind and its tile, and a stray word between two of them resets nothing.
TEST(ParseArguments, ConversionsInEitherCaseAndPrefixLastWins) {
    const struct {
        std::vector<std::string> words;
        Conversion conversion;
        TileCode tile;
    } cases[] = {
        {{"/G"}, toGround, 0x0000},
        {{"/g"}, toGround, 0x0000},
        {{"-G"}, toGround, 0x0000},
        {{"/GROUND"}, toGround, 0x0000},
        {{"/F"}, toForest, 0x3025},
        {{"-forest"}, toForest, 0x3025},
        {{"/P"}, toPark, 0x3028},
        {{"/G", "/F", "/P"}, toPark, 0x3028},
        {{"/P", "stray", "/g"}, toGround, 0x0000},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        EXPECT_EQ(parsed.status, 0) << c.words.front();
        EXPECT_EQ(parsed.settings.conversion, c.conversion) << c.words.front();
        EXPECT_EQ(parsed.settings.baseTile, c.tile) << c.words.front();
        EXPECT_EQ(parsed.settings.features, 0u) << c.words.front();
    }
}

// Digits must follow the letter directly. An option without them sets 0 and not the default of 5,
// as "/WATER" shows, since reading stops at its A. Large values are held to 16 bits: 40000 becomes
// 32767, where a plain cast would give -25536. Features add up, while a repeated one takes its
// last number.
TEST(ParseArguments, FeaturesTakeTheNumberAfterTheLetter) {
    const struct {
        std::vector<std::string> words;
        unsigned features;
        std::int16_t rubble, radioactive, water;
    } cases[] = {
        {{"/R10"}, rubbleFeature, 10, 5, 5},
        {{"/R10", "/R20"}, rubbleFeature, 20, 5, 5},
        {{"/R"}, rubbleFeature, 0, 5, 5},
        {{"/RUBBLE"}, rubbleFeature, 0, 5, 5},
        {{"/R10X"}, rubbleFeature, 10, 5, 5},
        {{"/R-5"}, rubbleFeature, -5, 5, 5}, // clamped later, after the plan is shown
        {{"/R250"}, rubbleFeature, 250, 5, 5},
        {{"/R40000"}, rubbleFeature, 32767, 5, 5},
        {{"/R-40000"}, rubbleFeature, -32768, 5, 5},
        {{"-i7"}, radioactiveFeature, 5, 7, 5},
        {{"/WATER"}, waterFeature, 5, 5, 0},
        {{"/w3", "/I9", "/r1"}, rubbleFeature | radioactiveFeature | waterFeature, 1, 9, 3},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        const std::string label = c.words.front();
        EXPECT_EQ(parsed.status, 0) << label;
        EXPECT_EQ(parsed.settings.features, c.features) << label;
        EXPECT_EQ(parsed.settings.rubblePercent, c.rubble) << label;
        EXPECT_EQ(parsed.settings.radioactivePercent, c.radioactive) << label;
        EXPECT_EQ(parsed.settings.waterPercent, c.water) << label;
        EXPECT_EQ(parsed.settings.conversion, noConversion) << label;
    }
}

// Values are held to 0 through 65535 and do not wrap: 65536 stays at 65535 where a cast would give
// 0, and -1 gives 0 where a cast would give 65535.
TEST(ParseArguments, SeedIsClampedToSixteenBitsAndTheLastOneWins) {
    const struct {
        std::vector<std::string> words;
        std::uint16_t seed;
    } cases[] = {
        {{"/S7"}, 7},  {{"-s65535"}, 65535}, {{"/S65536"}, 65535}, {{"/S99999999999"}, 65535},
        {{"/S-1"}, 0}, {{"/S"}, 0},          {{"/S  12X"}, 12},    {{"/S1", "/G", "/S2"}, 2},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        const std::string label = c.words.front();
        EXPECT_EQ(parsed.status, 0) << label;
        EXPECT_EQ(parsed.settings.seed, c.seed) << label;
        EXPECT_EQ(parsed.settings.features, 0u) << label; // a seed enables nothing
    }
}

// Without a leading slash or minus a word is no option, so "+R5" enables nothing. The "/G" at the
// end shows that parsing goes on past an empty word.
TEST(ParseArguments, StrayWordsAreIgnored) {
    const Parsed parsed = parse({"x", "", "city.cty", "42", "+R5", "/G"});
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.settings.conversion, toGround);
    EXPECT_EQ(parsed.settings.features, 0u);
}

TEST(ParseArguments, UpperCasesOptionWordsButNeverTheFileName) {
    // The escape ends before the z, which is not a hexadecimal digit, so \xe9 is a single byte.
    const Parsed parsed = parse({"/r10x", "stray\xe9z"});
    EXPECT_EQ(parsed.words[1], "city.cty");
    EXPECT_EQ(parsed.words[2], "/R10X");
    EXPECT_EQ(parsed.words[3], "STRAY\xe9Z"); // bytes other than a to z stay
}

// A question mark or an h in either case asks for help, with or without a prefix, whatever follows
// it. Parsing ends there: in the last case "/X" adds no message about an unknown flag.
TEST(ParseArguments, UsageRequestsEndWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"?"}, {"h"}, {"hello"}, {"Help"}, {"/?"}, {"-h"}, {"/HELP"}, {"/G", "?x", "/X"},
    };
    for (const auto& words : cases) {
        const Parsed parsed = parse(words);
        EXPECT_EQ(parsed.status, 2) << words.front();
        EXPECT_EQ(parsed.output, usageText) << words.front();
    }
}

// The word is shown in upper case, as the parser left it. A prefix with nothing after it counts as
// unknown too. Parsing stops at the first such word, so "/D" is reported although a valid "/G"
// follows.
TEST(ParseArguments, UnknownLetterNamesTheWholeWord) {
    const struct {
        std::vector<std::string> words;
        const char* shown;
    } cases[] = {
        {{"/G", "/x"}, "/X"}, {{"/"}, "/"},         {{"-"}, "-"},
        {{"-dune"}, "-DUNE"}, {{"/D", "/G"}, "/D"}, {{"//"}, "//"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        EXPECT_EQ(parsed.status, 2) << c.shown;
        EXPECT_EQ(parsed.output,
                  std::string("Unknown Command Flag : ") + c.shown + "\n" + usageText);
    }
}

// The percent signs must come out as text; a word used as a printf format would have them read as
// conversions.
TEST(ParseArguments, WordsAreNeverFormats) {
    const Parsed parsed = parse({"/%s%n%x"});
    EXPECT_EQ(parsed.status, 2);
    EXPECT_EQ(parsed.output, "Unknown Command Flag : /%S%N%X\n" + usageText);
}

} // namespace
