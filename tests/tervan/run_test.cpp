/*
 * Checks whole runs through runTervan: options, plan, seed and the file left behind. The fixture
 * writes a city file into a scratch folder, passes its path and the options as an argument vector,
 * captures the stream and supplies a clock that returns a chosen time. Tests then compare the text
 * in output and the bytes read back from disk. run does not create the city, so a test writes it
 * first or goes through mapAfter.
 */
#include "run.hpp"

#include "argument_words.hpp"
#include "city_fixture.hpp"
#include "output_capture.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// testClock takes no arguments, so the time it returns is handed over here. run sets it just
// before the call.
std::time_t clockSeconds = 0;
std::time_t testClock() {
    return clockSeconds;
}

// Whole runs in-process, by default seeded as if the clock read 1 (generator state 1).
class Run : public ::testing::Test {
  protected:
    int run(std::vector<std::string> options, std::time_t seconds = 1) {
        std::vector<std::string> words = {"tervan", cityPath};
        words.insert(words.end(), options.begin(), options.end());
        ArgumentWords argv(words);
        OutputCapture out;
        clockSeconds = seconds;
        const int status = runTervan(argv.count(), argv.argv(), out.stream(), testClock);
        output = out.text();
        return status;
    }

    // The map a run leaves on a fresh city.
    Bytes mapAfter(std::vector<std::string> options, std::time_t seconds) {
        writeFile(cityPath, makeCity("SEED"));
        EXPECT_EQ(run(std::move(options), seconds), 0);
        return readFile(cityPath);
    }

    int countCells(std::uint16_t tile) {
        const Bytes city = readFile(cityPath);
        int count = 0;
        for (std::size_t cell = 0; cell < cellCount; ++cell) {
            count += cellAt(city, cell) == tile ? 1 : 0;
        }
        return count;
    }

    // Declared before cityPath, whose initializer calls dir.file(). Members are built in the order
    // of their declaration.
    ScratchDir dir;
    const std::string cityPath = dir.file("city.cty");
    std::string output;
};

TEST_F(Run, PercentagesAreClampedOnlyAfterThePlanIsShown) {
    // Clamped to 100, /R250 leaves out the draws of 100 and 101; unclamped it would fill all 12000
    // cells. The values of 40000 lie outside 16 bits: cut down to a std::int16_t, 40000 would
    // become -25536 and place nothing, and -40000 would become 25536 and place rubble everywhere.
    const struct {
        const char* option;
        int rubbleCells; // from state 1: 11858 of the first 12000 draws are below 100
    } cases[] = {{"/R-5", 0},     {"/R250", 11858}, {"/R40000", 11858},
                 {"/R-40000", 0}, {"/R", 0},        {"/R100", 11858}};
    for (const auto& c : cases) {
        writeFile(cityPath, makeCity("CLAMP"));
        ASSERT_EQ(run({c.option}), 0) << c.option;
        EXPECT_NE(output.find("This city will have random rubble!\n"), std::string::npos);
        EXPECT_EQ(countCells(0x302C), c.rubbleCells) << c.option;
    }
}

TEST_F(Run, BytesOutsideTheMapAndPastTheDataStay) {
    const Bytes original = makeCity("LONG", citySize + 5000);
    writeFile(cityPath, original);
    ASSERT_EQ(run({"/G", "/I50"}), 0);
    const Bytes city = readFile(cityPath);
    ASSERT_EQ(city.size(), original.size());
    EXPECT_TRUE(std::equal(city.begin(), city.begin() + firstCellOffset, original.begin()));
    EXPECT_TRUE(std::equal(city.begin() + citySize, city.end(), original.begin() + citySize));
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        // /G makes the base tile 0x0000 and /I50 adds only 0x0034, so another value would mean a
        // cell that was not rewritten.
        ASSERT_TRUE(cellAt(city, cell) == 0x0000 || cellAt(city, cell) == 0x0034) << cell;
    }
}

TEST_F(Run, NameIsShownUpToItsZeroAndAtMostItsField) {
    const std::string full(64, 'N');
    // The name of 64 letters fills its field and leaves no room for a closing zero. The last case
    // gives its length as 5, because without it the string would end at the zero and lose "CD".
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {{"", ""}, {"DUNE", "DUNE"}, {full, full}, {std::string("AB\0CD", 5), "AB"}};
    for (const auto& c : cases) {
        Bytes city = makeCity(c.name);
        // The field takes bytes 2 to 65. A name read past its end would show this Z after the 64th
        // letter.
        city[66] = 'Z'; // the byte after the field must never show
        writeFile(cityPath, city);
        ASSERT_EQ(run({"x"}), 0);
        EXPECT_NE(output.find("\nCity Name : " + c.shown + "\n\nFinal Position"), std::string::npos)
            << c.shown;
        EXPECT_EQ(readFile(cityPath), city);
    }
}

TEST_F(Run, SeedRepeatsAMapWhateverTheClock) {
    // With /S7 the clocks 1000 and 2000 give one map, so the seed option replaces the clock rather
    // than mixing with it.
    const std::vector<std::string> options = {"/F", "/R10", "/I5", "/W5"};
    std::vector<std::string> seeded = options;
    seeded.push_back("/S7");
    const Bytes first = mapAfter(seeded, 1000);
    EXPECT_EQ(mapAfter(seeded, 2000), first);
    EXPECT_NE(mapAfter(options, 1000), first); // the clock alone gives another map

    // A clock whose low 16 bits are 0x9ABC (bit 12 set) gives the map of /S39612,
    // also when the /S stands before the other options.
    const Bytes fromClock = mapAfter(options, 0x12349ABC);
    seeded = options;
    seeded.insert(seeded.begin(), "/S39612");
    EXPECT_EQ(mapAfter(seeded, 5), fromClock);
    // The line shows the state after bit 12 is cleared: 0x9ABC is 39612, and 39612 - 4096 = 35516.
    EXPECT_NE(output.find("\nRandom Seed : 35516\n"), std::string::npos); // 0x8ABC
}

TEST_F(Run, SeedLineFollowsTheFeatureLinesOnlyWhenAFeatureIsOn) {
    // /W0 places nothing but still counts as a feature, so it gets its line and the seed line. /G
    // with /S9 draws nothing and shows no seed. 65535 appears as 61439, which is 0xEFFF, again
    // without bit 12.
    const struct {
        std::vector<std::string> options;
        std::string plan; // from the city name to the progress lines
    } cases[] = {
        {{"/G"}, "Converting city lands into ground!\n"},
        {{"/G", "/S9"}, "Converting city lands into ground!\n"},
        {{"x"}, ""},
        {{"/W0"}, "This city will have random water!\nRandom Seed :     1\n"},
        {{"/S65535", "/R5", "/I5"},
         "This city will have random rubble!\n"
         "This city will have random radioactivity!\n"
         "Random Seed : 61439\n"},
    };
    for (const auto& c : cases) {
        writeFile(cityPath, makeCity("PLAN"));
        ASSERT_EQ(run(c.options), 0) << c.options.front();
        EXPECT_NE(output.find("\nCity Name : PLAN\n" + c.plan + "\nFinal Position"),
                  std::string::npos)
            << output;
    }
}

TEST_F(Run, ControlBytesOfTheNameAreShownAsQuestionMarks) {
    // A name that would retitle and clear a terminal, and the C1 controls of 8-bit ones.
    const std::string name = "\x1b]0;owned\x07\x1b[2J\x01\x1f\x7f\x80\x9b\x9f"
                             " \x7e\xa0\xe9\xff";
    // The bytes sit at the edges of the replaced ranges: 0x1f, 0x7f and 0x9f turn into question
    // marks, while the space, 0x7e and 0xa0 pass through.
    Bytes city = makeCity(name);
    writeFile(cityPath, city);
    ASSERT_EQ(run({"x"}), 0);
    EXPECT_NE(output.find("\nCity Name : ?]0;owned??[2J?????? \x7e\xa0\xe9\xff\n"),
              std::string::npos);
    EXPECT_EQ(readFile(cityPath), city); // the stored name is left as it was
}

TEST_F(Run, FileIsUntouchedUntilEveryWordIsAccepted) {
    const Bytes original = makeCity("KEEP");
    writeFile(cityPath, original);
    // /G is valid and stands first, so a run that acted on words as it met them would already have
    // changed the map.
    EXPECT_EQ(run({"/G", "/X"}), 2);
    EXPECT_EQ(run({"/G", "help"}), 2);
    EXPECT_EQ(readFile(cityPath), original);
}

} // namespace
