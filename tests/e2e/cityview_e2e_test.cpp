// cityview as a user runs it: on city files that blankcity and tervan made,
// as text into a pipe, on a pseudo-terminal, and every way it refuses.

#include "half_blocks.hpp"
#include "pty_session.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using e2e::PlainRun;
using e2e::SessionOptions;

// Neither the user's colour settings nor a size from the environment.
const std::vector<std::pair<std::string, std::string>> plainEnvironment = {{"NO_COLOR", ""},
                                                                           {"COLORTERM", ""}};

PlainRun run(const std::string& program, std::vector<std::string> arguments) {
    SessionOptions options;
    options.arguments = std::move(arguments);
    options.environment = plainEnvironment;
    return e2e::runWithoutTerminal(program, options);
}

PlainRun cityview(std::vector<std::string> arguments) {
    return run(CITYVIEW_PATH, std::move(arguments));
}

std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the text form must be, worked out here from the files' bytes alone:
// cells in file order column by column, 100 to a column.
std::string expectedText(const std::string& after, const std::string& before = "") {
    const std::map<int, std::pair<char, std::string>> terrains = {
        {0x0000, {'.', "ground"}}, {0x3025, {'f', "forest"}}, {0x3028, {'p', "park"}},
        {0x0002, {'~', "water"}},  {0x302C, {'r', "rubble"}}, {0x0034, {'*', "radioactive"}},
        {-1, {'#', "other"}}};
    const auto tileAt = [](const std::string& city, int cell) {
        const std::size_t at = 3248 + 2 * static_cast<std::size_t>(cell);
        return static_cast<unsigned char>(city[at]) << 8 | static_cast<unsigned char>(city[at + 1]);
    };
    std::map<int, int> counts;
    int changed = 0;
    std::string text;
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 120; ++column) {
            const int cell = column * 100 + row;
            const int tile = terrains.contains(tileAt(after, cell)) ? tileAt(after, cell) : -1;
            if (!before.empty() && tileAt(before, cell) == tileAt(after, cell)) {
                text += ' ';
                continue;
            }
            ++counts[tile];
            ++changed;
            text += terrains.at(tile).first;
        }
        text += '\n';
    }
    text += '\n';
    const auto line = [](char symbol, const std::string& name, int count) {
        char buffer[64];
        static_cast<void>(std::snprintf(buffer, sizeof buffer, "%c %-12s %5d %5.1f%%\n", symbol,
                                        name.c_str(), count, count / 120.0));
        return std::string(buffer);
    };
    for (const int tile : {0x0000, 0x3025, 0x3028, 0x0002, 0x302C, 0x0034, -1}) {
        text += line(terrains.at(tile).first, terrains.at(tile).second, counts[tile]);
    }
    if (!before.empty()) {
        text += line(' ', "changed", changed);
    }
    return text;
}

class Cityview : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(run(BLANKCITY_PATH, {before, "DUNE"}).exitStatus, 0);
        std::filesystem::copy_file(before, city);
        ASSERT_EQ(run(TERVAN_PATH, {city, "/S7", "/G", "/R10"}).exitStatus, 0);
    }
    ScratchDir dir;
    const std::string before = dir.path / "before.cty";
    const std::string city = dir.path / "dune.cty";
};

TEST_F(Cityview, TextFormIsWhatTheBytesSay) {
    const PlainRun result = cityview({city});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.standardOutput, expectedText(readBytes(city)));
    // The blank city's cells hold their index: 0, 2 and 52 are terrains.
    EXPECT_EQ(cityview({before}).standardOutput, expectedText(readBytes(before)));
    EXPECT_EQ(cityview({before}).standardOutput.substr(0, 3), ".##");
}

TEST_F(Cityview, ComparisonShowsExactlyTheChangedCells) {
    const PlainRun result = cityview({city, before});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, expectedText(readBytes(city), readBytes(before)));
    // A city compared with itself: nothing changed.
    const PlainRun same = cityview({city, city});
    EXPECT_EQ(same.standardOutput.substr(0, 121), std::string(120, ' ') + "\n");
    EXPECT_NE(same.standardOutput.find("  changed          0   0.0%\n"), std::string::npos);
}

TEST_F(Cityview, WritesAPngInPlaceOfTheText) {
    const std::string png = dir.path / "dune.png";
    const PlainRun result = cityview({city, "-o", png});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(readBytes(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
    struct stat picture {};
    ASSERT_EQ(stat(png.c_str(), &picture), 0);
    EXPECT_EQ(picture.st_mode & 0777, 0666 & ~umask(022)); // as any new file
}

TEST_F(Cityview, HelpAndVersion) {
    for (const char* help : {"--help", "-h"}) {
        const PlainRun result = cityview({help});
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardOutput.rfind("Usage: cityview [-o FILE.png] CITY [BEFORE]\n", 0),
                  0u);
    }
    const PlainRun version = cityview({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.standardOutput.rfind("cityview 1.", 0), 0u);
}

TEST_F(Cityview, RefusesWhatIsNoCityWithOneLineAndStatusOne) {
    const std::string shortCity = dir.path / "short.cty";
    std::ofstream(shortCity) << std::string(27247, 'x');
    const std::string fifo = dir.path / "city.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = dir.path / "missing.cty";
    const std::string folder = dir.path;
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{missing}, missing + ": No such file or directory"},
        {{city, missing}, missing + ": No such file or directory"},
        {{shortCity},
         shortCity + ": is too short for a city file (27247 bytes; a city has at least 27248)"},
        {{folder}, folder + ": is a directory"},
        {{fifo}, fifo + ": is not a regular file"},
        {{"/dev/null"}, "/dev/null: is not a regular file"},
        {{city, "-o", dir.path / "no" / "such.png"},
         (dir.path / "no" / "such.png").string() + ": No such file or directory"},
        {{city, "-o", folder}, folder + ": is not a regular file"},
        {{city, "-o", city}, city + ": is a city file being drawn"},
        {{city, before, "-o", before}, before + ": is a city file being drawn"},
    };
    const std::string cityBytes = readBytes(city);
    for (const auto& c : cases) {
        const PlainRun result = cityview(c.arguments);
        EXPECT_EQ(result.exitStatus, 1) << c.message;
        EXPECT_EQ(result.standardOutput, "") << c.message;
        EXPECT_EQ(result.standardError, "cityview: " + c.message + "\n");
    }
    EXPECT_EQ(readBytes(city), cityBytes);
    // Nothing beside the four files of the test: no temporary picture, no output.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 4);
}

TEST_F(Cityview, UnreadableFileNamesTheReason) {
    chmod(city.c_str(), 0);
    const PlainRun result = run("/usr/bin/setpriv", {"--reuid=nobody", "--regid=nogroup",
                                                     "--clear-groups", CITYVIEW_PATH, city});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError, "cityview: " + city + ": Permission denied\n");
}

TEST_F(Cityview, WrongUsageShowsTheUsageWithStatusTwo) {
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{}, "no city file given"},
        {{city, before, city}, "at most two city files: CITY and BEFORE"},
        {{city, "-x"}, "unknown option -x"},
        {{"--png", city}, "unknown option --png"},
        {{city, "-o"}, "-o needs a file name"},
        {{city, "-o", ""}, "-o needs a file name"},
    };
    for (const auto& c : cases) {
        const PlainRun result = cityview(c.arguments);
        EXPECT_EQ(result.exitStatus, 2) << c.problem;
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError.rfind("cityview: " + c.problem + "\nUsage: cityview", 0), 0u)
            << result.standardError;
    }
    // After "--" a word that begins with "-" is a file.
    const PlainRun dashed = cityview({"--", "-o"});
    EXPECT_EQ(dashed.exitStatus, 1);
    EXPECT_EQ(dashed.standardError, "cityview: -o: No such file or directory\n");
}

TEST_F(Cityview, PictureThatCannotBeWrittenWholeLeavesTheOldOne) {
    // Under a file size limit of 1 KiB the PNG (about 5 KB) fails part way.
    const std::string png = dir.path / "dune.png";
    std::ofstream(png) << "old picture";
    const PlainRun result =
        run("/bin/sh", {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", CITYVIEW_PATH, city, "-o", png});
    EXPECT_EQ(result.terminatingSignal, std::nullopt);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError, "cityview: " + png + ": File too large\n");
    EXPECT_EQ(readBytes(png), "old picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 3);
}

// Rows of the screen and the scrollback that hold upper half blocks, and how
// many each holds.
std::vector<int> halfBlockRows(const e2e::PtySession& session, int rows) {
    std::vector<std::string> lines = session.scrollback();
    for (int row = 1; row <= rows; ++row) {
        lines.push_back(session.rowText(row));
    }
    return halfBlocksPerLine(lines);
}

TEST_F(Cityview, TerminalPictureIsFiftyRowsWideOrTwentyFiveNarrow) {
    const struct {
        int columns, rows;
        std::vector<int> expected;
    } cases[] = {{120, 70, std::vector<int>(50, 120)}, {80, 40, std::vector<int>(25, 60)}};
    for (const auto& c : cases) {
        SessionOptions options;
        options.arguments = {city};
        options.environment = plainEnvironment;
        options.columns = c.columns;
        options.rows = c.rows;
        e2e::PtySession session(CITYVIEW_PATH, options);
        ASSERT_TRUE(session.waitForExit());
        EXPECT_EQ(session.exitStatus(), 0);
        EXPECT_EQ(halfBlockRows(session, c.rows), c.expected) << session.screenText();
        EXPECT_NE(session.screenText().find("r rubble"), std::string::npos);
    }

    // NO_COLOR asks for the text form on a terminal too.
    SessionOptions options;
    options.arguments = {city};
    options.environment = {{"NO_COLOR", "1"}};
    options.columns = 120;
    options.rows = 120;
    e2e::PtySession session(CITYVIEW_PATH, options);
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(halfBlockRows(session, 120), std::vector<int>{});
    EXPECT_EQ(session.rowText(101), "");
    EXPECT_EQ(session.rowText(1).size(), 120u);
}

} // namespace
