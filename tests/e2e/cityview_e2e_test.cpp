// cityview as a user runs it: on city files that blankcity and tervan made,
// as text into a pipe, on a pseudo-terminal, and every way it refuses.

#include "argument_words.hpp"
#include "pty_session.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::PlainRun;
using e2e::SessionOptions;

// Neither the user's colour settings nor a size from the environment.
const std::vector<std::pair<std::string, std::string>> plainEnvironment = {{"NO_COLOR", ""},
                                                                           {"COLORTERM", ""}};

// Runs a program to its end off a terminal, under plainEnvironment, so the user's own settings do
// not change the bytes compared.
PlainRun run(const std::string& program, std::vector<std::string> arguments) {
    SessionOptions options;
    options.arguments = std::move(arguments);
    options.environment = plainEnvironment;
    return e2e::runWithoutTerminal(program, options);
}

PlainRun cityview(std::vector<std::string> arguments) {
    return run(CITYVIEW_PATH, std::move(arguments));
}

// Binary mode and the stream buffer iterators keep each byte as it is, whitespace and zeros
// included. A file that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the text form must be, worked out here from the files' bytes alone:
// cells in file order column by column, 100 to a column.
std::string expectedText(const std::string& after, const std::string& before = "") {
    // The key -1 stands for whatever is not listed. tileAt gives 0 to 65535, so no cell can hold
    // it by itself.
    const std::map<int, std::pair<char, std::string>> terrains = {
        {0x0000, {'.', "ground"}}, {0x3025, {'f', "forest"}}, {0x3028, {'p', "park"}},
        {0x0002, {'~', "water"}},  {0x302C, {'r', "rubble"}}, {0x0034, {'*', "radioactive"}},
        {-1, {'#', "other"}}};
    const auto tileAt = [](const std::string& city, int cell) {
        // The cells start at byte 3248, two bytes each, high byte first. The last one, 11999, lies
        // at 27246 and 27247, so a city needs 27248 bytes. The casts keep a byte above 0x7F from
        // widening to a negative number.
        const std::size_t at = 3248 + 2 * static_cast<std::size_t>(cell);
        return static_cast<unsigned char>(city[at]) << 8 | static_cast<unsigned char>(city[at + 1]);
    };
    std::map<int, int> counts;
    int changed = 0;
    std::string text;
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 120; ++column) {
            // The picture goes row by row while the file goes column by column, so neighbours on a
            // line are 100 cells apart: column 2 of row 5 is cell 205.
            const int cell = column * 100 + row;
            const int tile = terrains.contains(tileAt(after, cell)) ? tileAt(after, cell) : -1;
            // An unchanged cell is drawn blank and left out of the counts. The full tile values
            // are compared, so a change from one unlisted tile to another still shows as '#'.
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
    // count / 120.0 is the percentage of the 12000 cells, 60 cells giving 0.5%. In a comparison
    // too it is a share of the whole city.
    const auto line = [](char symbol, const std::string& name, int count) {
        char buffer[64];
        static_cast<void>(std::snprintf(buffer, sizeof buffer, "%c %-12s %5d %5.1f%%\n", symbol,
                                        name.c_str(), count, count / 120.0));
        return std::string(buffer);
    };
    // The order is spelled out because the map would put -1 first. A terrain with no cells still
    // gets its line: counts[tile] makes a missing entry 0.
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
    // tervan changes a copy of the blank city in place, so each test has a before and an after of
    // the same city. An ASSERT that fails here keeps the test body from running on missing files.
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
    // The first three characters are cells 0, 100 and 200: ground, then two values that are no
    // listed terrain.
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

TEST_F(Cityview, WritesAPngOrAnSvgInPlaceOfTheText) {
    // The ending picks the format whatever its case, and a name without one gets a PNG. The first
    // bytes tell which was written: the PNG signature or an XML declaration.
    const struct {
        std::string name, start;
    } cases[] = {{"dune.png", "\x89PNG\r\n\x1a\n"},
                 {"dune.svg", "<?xml"},
                 {"DUNE.SVG", "<?xml"},
                 {"dune", "\x89PNG\r\n\x1a\n"}};
    for (const auto& c : cases) {
        const std::string image = dir.path / c.name;
        const PlainRun result = cityview({city, "-o", image});
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError, "");
        EXPECT_EQ(readBytes(image).substr(0, c.start.size()), c.start) << c.name;
        struct stat picture {};
        ASSERT_EQ(stat(image.c_str(), &picture), 0);
        // umask cannot be read without being set: the call returns the mask the finished child ran
        // under and leaves 022 in force, under which the later cases run and are checked.
        EXPECT_EQ(picture.st_mode & 0777, 0666 & ~umask(022)); // as any new file
    }
}

TEST_F(Cityview, HelpAndVersion) {
    for (const char* help : {"--help", "-h"}) {
        const PlainRun result = cityview({help});
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardError, "");
        EXPECT_EQ(result.standardOutput.rfind(
                      "Usage: cityview [-o FILE.png|FILE.svg] CITY [BEFORE]\n", 0),
                  0u);
    }
    const PlainRun version = cityview({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.standardError, "");
    EXPECT_EQ(version.standardOutput.rfind("cityview 1.", 0), 0u);
}

TEST_F(Cityview, RefusesWhatIsNoCityWithOneLineAndStatusOne) {
    const std::string shortCity = dir.path / "short.cty";
    std::ofstream(shortCity) << std::string(27247, 'x');
    const std::string fifo = dir.path / "city.fifo";
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the refusal
    // has to be made without that wait.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = dir.path / "missing.cty";
    const std::string folder = dir.path;
    // An escape sequence that sets a terminal's title, then a stray byte that is not UTF-8. The
    // messages must spell out the control characters as U+001B and U+0007 and the stray byte as
    // \x9B, so that none of them reaches the terminal raw.
    const std::string hostile = dir.path / "\x1b]0;owned\x07\x9b.cty";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{missing}, missing + ": No such file or directory"},
        {{hostile}, folder + "/U+001B]0;ownedU+0007\\x9B.cty: No such file or directory"},
        {{city, "-o", hostile + "/x.png"},
         folder + "/U+001B]0;ownedU+0007\\x9B.cty/x.png: No such file or directory"},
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
    // Root reads a file whatever its mode, so the program runs as nobody, without root's groups.
    // setpriv replaces itself with cityview, whose status and message are the ones seen here.
    const PlainRun result = run("/usr/bin/setpriv", {"--reuid=nobody", "--regid=nogroup",
                                                     "--clear-groups", CITYVIEW_PATH, city});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError, "cityview: " + city + ": Permission denied\n");
}

TEST_F(Cityview, WrongUsageIsNamedWithAHintToHelpAndStatusTwo) {
    // Status 2 keeps a wrong command line apart from a refused file, which gives 1. A value on an
    // option that takes none, as in --help=all, makes it unknown, and control characters are
    // spelled out as in file names.
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{}, "no city file given"},
        {{city, before, city}, "at most two city files: CITY and BEFORE"},
        {{city, "-x"}, "unknown option '-x'"},
        {{"--bogus", city}, "unknown option '--bogus'"},
        {{"--help=all"}, "unknown option '--help=all'"},
        {{city, "--\x1b[2J"}, "unknown option '--U+001B[2J'"},
        {{city, "-o"}, "option -o needs a file name"},
        {{city, "-o", ""}, "option -o needs a file name"},
    };
    for (const auto& c : cases) {
        const PlainRun result = cityview(c.arguments);
        EXPECT_EQ(result.exitStatus, 2) << c.problem;
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError,
                  "cityview: " + c.problem + "\nTry 'cityview --help' for more information.\n");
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
    // The shell sets the limit and then becomes cityview by exec, so the status and signal are
    // cityview's own. The word after the script is $0, the rest are $@.
    const PlainRun result =
        run("/bin/sh", {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", CITYVIEW_PATH, city, "-o", png});
    // Writing past the limit raises SIGXFSZ, which by default ends the process. The program has to
    // survive it to get the error and report it.
    EXPECT_EQ(result.terminatingSignal, std::nullopt);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError, "cityview: " + png + ": File too large\n");
    EXPECT_EQ(readBytes(png), "old picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 3);
}

// A city of ground with one lone cell of each other terrain, at (column, row).
struct LoneCell {
    int column, row;
    std::uint16_t tile;
    int ansiColour; // its colour on a terminal of 8 colours
};
// Each lone cell lies in a 2 x 4 block of its own, at varying places in it: (63, 64) in the top
// row, (88, 7) in the bottom one. (119, 99) is the last cell of the file, and its tile is no
// listed terrain.
const std::vector<LoneCell> loneCells = {
    {3, 5, 0x3025, 2},   {17, 22, 0x3028, 6}, {40, 41, 0x0002, 4},
    {63, 64, 0x302C, 7}, {88, 7, 0x0034, 5},  {119, 99, 0x1234, 1},
};
constexpr int groundAnsiColour = 3;

// Zero bytes are ground, so only the lone tiles need setting. The one at (3, 5) is cell 305, whose
// high byte goes to 3248 + 610 = 3858.
void writeLoneCellsCity(const std::string& path) {
    std::string bytes(27248, '\0');
    for (const LoneCell& lone : loneCells) {
        const std::size_t at = 3248 + 2 * static_cast<std::size_t>(lone.column * 100 + lone.row);
        bytes[at] = static_cast<char>(lone.tile >> 8);
        bytes[at + 1] = static_cast<char>(lone.tile & 0xFF);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(Cityview, EveryLoneCellShowsInItsColourAtEveryWidth) {
    const std::string lone = dir.path / "lone.cty";
    writeLoneCellsCity(lone);
    // From 120 columns a character is 1 x 2 cells, below that 2 x 4.
    const struct {
        int columns;
        int cellsAcross, cellsDown;
    } cases[] = {{120, 1, 2}, {200, 1, 2}, {119, 2, 4}, {80, 2, 4}, {60, 2, 4}};
    for (const auto& c : cases) {
        SessionOptions options;
        options.arguments = {lone};
        options.environment = {{"NO_COLOR", ""}, {"COLORTERM", ""}, {"TERM", "xterm"}};
        options.columns = c.columns;
        // From 120 columns the picture takes 50 lines, and a blank line and seven legend lines
        // follow, 58 in all. The terminal must hold them, since a scroll would shift the rows read
        // below.
        options.rows = 70;
        e2e::PtySession session(CITYVIEW_PATH, options);
        ASSERT_TRUE(session.waitForExit());
        EXPECT_EQ(session.exitStatus(), 0);
        const int lines = 100 / c.cellsDown;
        const int across = 120 / c.cellsAcross;
        int drawn = 0;
        for (int row = 1; row <= lines; ++row) {
            for (int column = 1; column <= across; ++column) {
                const e2e::Cell cell = session.cell(column, row);
                // Ground is drawn as a blank on its own background, so the characters that are not
                // blank must be the lone cells, one for each.
                drawn += cell.glyph == " " ? 0 : 1;
                // A lone cell must be the foreground of its character and leave ground the
                // background, even at 1 x 2, where each fills half. ASSERT stops at the first
                // wrong cell instead of reporting thousands.
                ASSERT_EQ(cell.bg, e2e::pcColourOfAnsi(groundAnsiColour))
                    << c.columns << ": " << column << "," << row;
            }
        }
        EXPECT_EQ(drawn, static_cast<int>(loneCells.size())) << c.columns;
        for (const LoneCell& cell : loneCells) {
            const e2e::Cell shown =
                session.cell(cell.column / c.cellsAcross + 1, cell.row / c.cellsDown + 1);
            EXPECT_NE(shown.glyph, " ") << c.columns << ": " << cell.column << "," << cell.row;
            EXPECT_EQ(shown.fg, e2e::pcColourOfAnsi(cell.ansiColour))
                << c.columns << ": " << cell.column << "," << cell.row;
        }
        // The legend follows the picture, its swatches in the same colours.
        EXPECT_EQ(session.rowText(lines + 1), "");
        EXPECT_EQ(session.rowText(lines + 2).substr(0, 8), "   . gro");
        EXPECT_EQ(session.cell(1, lines + 2).bg, e2e::pcColourOfAnsi(groundAnsiColour));
        EXPECT_EQ(session.cell(1, lines + 5).bg, e2e::pcColourOfAnsi(4)); // water
    }

    // NO_COLOR asks for the text form on a terminal too.
    SessionOptions options;
    options.arguments = {lone};
    options.environment = {{"NO_COLOR", "1"}};
    options.columns = 120;
    // The text form is 108 lines long, so it fits without scrolling, and row 6 of the screen is
    // row 5 of the city, with the lone forest cell in column 3.
    options.rows = 120;
    e2e::PtySession session(CITYVIEW_PATH, options);
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.rowText(6), "...f" + std::string(116, '.'));
    EXPECT_EQ(session.rowText(101), "");
}

// Starts cityview and kills it with the signal after the delay; true when the
// signal ended it (it may have finished first). Signal 0 lets it finish.
bool killedAfter(const std::vector<std::string>& arguments, int signal,
                 std::chrono::microseconds delay,
                 const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    ArgumentWords argv(CITYVIEW_PATH, arguments);
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execv(CITYVIEW_PATH, argv.argv());
        // _exit leaves out the exit handlers and buffered output copied from the test process.
        // Status 127 counts as not killed.
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    if (signal != 0) {
        // A child that has already finished stays a zombie until waitpid, so its number cannot
        // belong to another process yet and the signal does nothing.
        kill(child, signal);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A program that caught the signal and then exited with a status would count as not killed.
    return WIFSIGNALED(status);
}

// Kills cityview -o at random moments of a run, 100 times with each signal:
// every time the folder holds the two cities and the old image or the whole
// new one, and nothing else; only a SIGKILL in the moment of the swap may
// leave no image. Returns how many runs the signal ended.
int killAtRandom(const std::string& folder, const std::vector<int>& signals,
                 const std::vector<std::pair<std::string, std::string>>& environment) {
    const std::string city = folder + "/dune.cty";
    const std::string before = folder + "/before.cty";
    const std::string image = folder + "/dune.png";
    // Kills from the start to the end of a whole run, timed once here.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(
        killedAfter({city, before, "-o", image}, 0, std::chrono::microseconds(0), environment));
    const auto wholeRun = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    // A result of 0 proves that the timing run wrote the image. Removing it lets the first round
    // start from "old picture".
    EXPECT_EQ(std::remove(image.c_str()), 0);
    std::mt19937 random(7);
    std::uniform_int_distribution<long> microseconds(0, wholeRun.count());
    int killed = 0;
    for (const int signal : signals) {
        for (int run = 0; run < 100; ++run) {
            // A new image left by one round serves as the old one of the next. The text is written
            // for the first round and again after a round that left no image.
            if (!std::filesystem::exists(image)) {
                std::ofstream(image) << "old picture";
            }
            killed += killedAfter({city, before, "-o", image}, signal,
                                  std::chrono::microseconds(microseconds(random)), environment)
                          ? 1
                          : 0;
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                files.push_back(entry.path().filename());
            }
            std::sort(files.begin(), files.end());
            if (files.size() == 2) {
                EXPECT_EQ(signal, SIGKILL) << "run " << run;
                continue;
            }
            EXPECT_EQ(files, (std::vector<std::string>{"before.cty", "dune.cty", "dune.png"}))
                << "signal " << signal << ", run " << run;
            // The last eight bytes of a PNG are the type and the checksum of its IEND chunk.
            // Finding the type there shows that the end of the file was written, not just its
            // start.
            const std::string bytes = readBytes(image);
            EXPECT_TRUE(bytes == "old picture" || (bytes.rfind("\x89PNG", 0) == 0 &&
                                                   bytes.substr(bytes.size() - 8, 4) == "IEND"))
                << "signal " << signal << ", run " << run;
            // One failed round is enough, as later ones could repeat it hundreds of times.
            if (::testing::Test::HasFailure()) {
                return killed;
            }
        }
    }
    return killed;
}

TEST_F(Cityview, KilledAtAnyMomentItLeavesNoPartOfAnImageAndNoOtherFile) {
    const int killed = killAtRandom(dir.path, {SIGKILL, SIGTERM, SIGINT}, {});
    // Many runs were ended by their signal, not all finished first.
    EXPECT_GT(killed, 75);
}

// A file system that makes no file without a name, as LD_PRELOAD pretends.
const std::vector<std::pair<std::string, std::string>> withoutUnnamedFiles = {
    {"LD_PRELOAD", NO_UNNAMED_FILES_PATH}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};

TEST_F(Cityview, WithoutUnnamedFilesTheImageIsNamedBesideAndSignalsRemoveIt) {
    const std::string image = dir.path / "dune.png";
    SessionOptions options;
    options.arguments = {city, "-o", image};
    options.environment = withoutUnnamedFiles;
    const PlainRun result = e2e::runWithoutTerminal(CITYVIEW_PATH, options);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(readBytes(image).substr(0, 8), "\x89PNG\r\n\x1a\n");
    struct stat picture {};
    ASSERT_EQ(stat(image.c_str(), &picture), 0);
    EXPECT_EQ(picture.st_mode & 0777, 0666 & ~umask(022)); // as any new file

    // SIGKILL is left out because no program can catch it to remove its named file. With these
    // three signals killAtRandom counts a missing image as a failure. The environment goes along
    // so that its runs do without unnamed files too.
    const int killed = killAtRandom(dir.path, {SIGTERM, SIGINT, SIGHUP}, withoutUnnamedFiles);
    EXPECT_GT(killed, 50);
}

} // namespace
