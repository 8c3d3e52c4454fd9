#include "run.hpp"

#include "argument_words.hpp"
#include "city_fixture.hpp"
#include "output_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Whole runs in-process, seeded as if the clock read 1 (generator state 1).
class Run : public ::testing::Test {
  protected:
    int run(std::vector<std::string> options) {
        std::vector<std::string> words = {"tervan", cityPath};
        words.insert(words.end(), options.begin(), options.end());
        ArgumentWords argv(words);
        OutputCapture out;
        const int status =
            runTervan(argv.count(), argv.argv(), out.stream(), [] { return std::time_t{1}; });
        output = out.text();
        return status;
    }

    int countCells(std::uint16_t tile) {
        const Bytes city = readFile(cityPath);
        int count = 0;
        for (std::size_t cell = 0; cell < cellCount; ++cell) {
            count += cellAt(city, cell) == tile ? 1 : 0;
        }
        return count;
    }

    TempDir dir;
    const std::string cityPath = dir.path("city.cty");
    std::string output;
};

TEST_F(Run, PercentagesAreClampedOnlyAfterThePlanIsShown) {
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
        ASSERT_TRUE(cellAt(city, cell) == 0x0000 || cellAt(city, cell) == 0x0034) << cell;
    }
}

TEST_F(Run, NameIsShownUpToItsZeroAndAtMostItsField) {
    const std::string full(64, 'N');
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {{"", ""}, {"DUNE", "DUNE"}, {full, full}, {std::string("AB\0CD", 5), "AB"}};
    for (const auto& c : cases) {
        Bytes city = makeCity(c.name);
        city[66] = 'Z'; // the byte after the field must never show
        writeFile(cityPath, city);
        ASSERT_EQ(run({"x"}), 0);
        EXPECT_NE(output.find("\nCity Name : " + c.shown + "\nPosition"), std::string::npos)
            << c.shown;
        EXPECT_EQ(readFile(cityPath), city);
    }
}

TEST_F(Run, FileIsUntouchedUntilEveryWordIsAccepted) {
    const Bytes original = makeCity("KEEP");
    writeFile(cityPath, original);
    EXPECT_EQ(run({"/G", "/X"}), 2);
    EXPECT_EQ(run({"/G", "help"}), 2);
    EXPECT_EQ(readFile(cityPath), original);
}

} // namespace
