// Runs the built tervan binary and checks its exact standard output, its exit
// status and what it did to the file.

#include "city_fixture.hpp"
#include "run_process.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

ProcessResult tervan(const std::vector<std::string>& arguments) {
    return runProcess(TERVAN_BINARY, arguments);
}

std::string normalRun(const std::string& name, const std::string& plan = "") {
    return bannerText + "City Name : " + name + "\n" + plan + progressText() +
           "Program Normal Exit\n";
}

class Tervan : public ::testing::Test {
  protected:
    ScratchDir dir;
    const std::string cityPath = dir.file("city.cty");
    const Bytes original = makeCity("SPRINGFIELD");
    void SetUp() override { writeFile(cityPath, original); }
};

TEST_F(Tervan, TooFewWordsShowTheUsage) {
    for (const auto& arguments : {std::vector<std::string>{}, {cityPath}}) {
        const ProcessResult result = tervan(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, bannerText + usageText);
    }
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, StrayWordWritesTheSameBytesBack) {
    const ProcessResult result = tervan({cityPath, "x"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, normalRun("SPRINGFIELD"));
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, ConversionInAnySpellingMakesEveryCellGround) {
    for (const char* option : {"/G", "/g", "-G", "-ground"}) {
        writeFile(cityPath, original);
        const ProcessResult result = tervan({cityPath, option});
        EXPECT_EQ(result.status, 0) << option;
        EXPECT_EQ(result.output, normalRun("SPRINGFIELD", "Converting city lands into ground!\n"))
            << option;
        Bytes expected = original;
        std::fill(expected.begin() + firstCellOffset, expected.end(), 0);
        EXPECT_EQ(readFile(cityPath), expected) << option;
    }
}

TEST_F(Tervan, PlanListsConversionThenFeaturesInFixedOrderThenTheSeed) {
    const ProcessResult result = tervan({cityPath, "/w5", "/F", "/I5", "/R10", "/s123"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, normalRun("SPRINGFIELD", "Converting city lands into forest!\n"
                                                      "This city will have random rubble!\n"
                                                      "This city will have random radioactivity!\n"
                                                      "This city will have random water!\n"
                                                      "Random Seed :   123\n"));
    const Bytes city = readFile(cityPath);
    ASSERT_EQ(city.size(), citySize);
    EXPECT_TRUE(std::equal(city.begin(), city.begin() + firstCellOffset, original.begin()));
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        const std::uint16_t tile = cellAt(city, cell);
        ASSERT_TRUE(tile == 0x3025 || tile == 0x302C || tile == 0x0034 || tile == 0x0002) << cell;
    }
}

TEST_F(Tervan, UsageRequestsAndUnknownLettersEndWithStatusTwo) {
    const struct {
        std::vector<std::string> options;
        std::string before; // printed ahead of the usage
    } cases[] = {
        {{"hello"}, ""},
        {{"/G", "?"}, ""},
        {{"-h"}, ""},
        {{"/G", "/X"}, "Unknown Command Flag : /X\n"},
        {{"/"}, "Unknown Command Flag : /\n"},
        {{"-"}, "Unknown Command Flag : -\n"},
        {{"/%s%n"}, "Unknown Command Flag : /%S%N\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {cityPath};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult result = tervan(arguments);
        EXPECT_EQ(result.status, 2) << c.options.back();
        std::string expected = bannerText;
        expected += c.before;
        expected += usageText;
        EXPECT_EQ(result.output, expected) << c.options.back();
    }
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, FileThatCannotBeOpenedIsNamedAsTyped) {
    const std::string missing = dir.file("no%s%n.cty");
    const struct {
        std::vector<std::string> arguments;
        std::string name;
    } cases[] = {
        {{"/G", "city.cty"}, "/G"}, // the first word is always the file
        {{missing, "/G"}, missing},
        {{dir.path.string(), "/G"}, dir.path.string()},
    };
    for (const auto& c : cases) {
        const ProcessResult result = tervan(c.arguments);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.output, bannerText + "TERVAN: couldn't open file " + c.name + ".\n");
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, ReadOnlyFileIsNotOpened) {
    // Root may write any file, so the run drops to nobody, from a copy of the
    // binary in a folder that nobody can reach.
    const std::string program = dir.file("tervan");
    std::filesystem::copy_file(TERVAN_BINARY, program);
    chmod(dir.path.c_str(), 0755);
    chmod(cityPath.c_str(), 0444);
    const ProcessResult result = runProcess(program, {cityPath, "/G"}, true);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, bannerText + "TERVAN: couldn't open file " + cityPath + ".\n");
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, ShortFilesAreRefusedAndLeftAlone) {
    const std::string nameRead = "TERVAN: couldn't read city name from file.\n";
    const std::string dataRead = "TERVAN: couldn't read in city data.\n";
    const struct {
        std::size_t size;
        std::string after; // printed after the banner
    } cases[] = {
        {0, nameRead},
        {65, nameRead},
        {66, "City Name : SHORT\nConverting city lands into ground!\n" + dataRead},
        {citySize - 1, "City Name : SHORT\nConverting city lands into ground!\n" + dataRead},
    };
    for (const auto& c : cases) {
        const Bytes shortCity = makeCity("SHORT", c.size);
        writeFile(cityPath, shortCity);
        const ProcessResult result = tervan({cityPath, "/G"});
        EXPECT_EQ(result.status, 1) << c.size;
        EXPECT_EQ(result.output, bannerText + c.after) << c.size;
        EXPECT_EQ(readFile(cityPath), shortCity) << c.size;
    }
}

TEST_F(Tervan, LongerFileKeepsItsTailAndLength) {
    const Bytes longCity = makeCity("LONG", citySize + 1000);
    writeFile(cityPath, longCity);
    const ProcessResult result = tervan({cityPath, "/P"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, normalRun("LONG", "Converting city lands into park!\n"));
    const Bytes city = readFile(cityPath);
    ASSERT_EQ(city.size(), longCity.size());
    EXPECT_TRUE(std::equal(city.begin() + citySize, city.end(), longCity.begin() + citySize));
    EXPECT_EQ(cellAt(city, 0), 0x3028);
    EXPECT_EQ(cellAt(city, cellCount - 1), 0x3028);
}

TEST_F(Tervan, WriteThatFailsIsNoNormalExit) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    // /dev/full reads as zeros and refuses every write.
    const ProcessResult result = tervan({"/dev/full", "/G"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, bannerText + "City Name : \nConverting city lands into ground!\n" +
                                 progressText() + "TERVAN: couldn't write out city data.\n");
}

TEST_F(Tervan, FailedSeeksAreReportedAndTheRunGoesOn) {
    // A pipe cannot seek; it also cannot be synced, so the write counts as failed.
    const std::string pipePath = dir.file("city.pipe");
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    const int pipe = open(pipePath.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    const Bytes name = makeCity("PIPE", 66);
    ASSERT_EQ(write(pipe, name.data() + 2, 64), 64);
    ASSERT_EQ(write(pipe, original.data(), citySize), static_cast<ssize_t>(citySize));

    const ProcessResult result = tervan({pipePath, "/G"});
    const std::string seek = "TERVAN: couldn't seek file\n";
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, bannerText + seek + seek +
                                 "City Name : PIPE\nConverting city lands into ground!\n" + seek +
                                 progressText() + seek + "TERVAN: couldn't write out city data.\n");

    Bytes written(citySize + 1);
    EXPECT_EQ(read(pipe, written.data(), written.size()), static_cast<ssize_t>(citySize));
    written.resize(citySize);
    // The bytes before the map as they were, then a map of bare ground.
    Bytes expected(original.begin(), original.begin() + firstCellOffset);
    expected.resize(citySize, 0);
    EXPECT_EQ(written, expected);
    close(pipe);
}

TEST(BlankCity, WritesANewExampleCityAndNeverOverwrites) {
    ScratchDir dir;
    const std::string path = dir.file("dune.cty");
    ASSERT_EQ(runProcess(BLANKCITY_BINARY, {path, "DUNE"}).status, 0);
    const Bytes city = readFile(path);
    ASSERT_EQ(city.size(), citySize);
    EXPECT_EQ(std::string(city.begin() + 2, city.begin() + 7), std::string("DUNE\0", 5));
    EXPECT_EQ(city[0], 0xAA);
    EXPECT_EQ(city[66], 0xAA);
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        ASSERT_EQ(cellAt(city, cell), cell);
    }

    EXPECT_EQ(runProcess(BLANKCITY_BINARY, {path, "OTHER"}).status, 1);
    EXPECT_EQ(readFile(path), city);
    EXPECT_EQ(runProcess(BLANKCITY_BINARY, {dir.file("long.cty"), std::string(65, 'N')}).status, 1);
    EXPECT_EQ(runProcess(BLANKCITY_BINARY, {}).status, 2);

    const ProcessResult result = runProcess(TERVAN_BINARY, {path, "x"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("City Name : DUNE\n"), std::string::npos);
}

} // namespace
