// Runs the built tervan binary and checks its exact standard output, its exit
// status and what it did to the file.

#include "city_fixture.hpp"
#include "run_process.hpp"
#include "scratch_dir.hpp"
#include "version.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Captures standard output alone. Standard error stays that of the test process, and tests that
// need it go through a shell.
ProcessResult tervan(const std::vector<std::string>& arguments) {
    return runProcess(TERVAN_BINARY, arguments);
}

// The expected output of a successful run into a pipe, where progressText() is called without
// asking for the progress lines. Each line in plan has to bring its own line end.
std::string normalRun(const std::string& name, const std::string& plan = "") {
    return bannerText + "City Name : " + name + "\n" + plan + progressText() +
           "Program Normal Exit\n";
}

// The whole output of a run whose city cannot be opened.
std::string openRefused(const std::string& name) {
    std::string output = bannerText;
    output += "TERVAN: couldn't open file " + name + ".\n";
    return output;
}

// SetUp writes a fresh city before each test, not before each round of a loop. A test that changes
// the file in a loop therefore writes it again itself. dir comes first because cityPath is made
// from it.
class Tervan : public ::testing::Test {
  protected:
    ScratchDir dir;
    const std::string cityPath = dir.file("city.cty");
    const Bytes original = makeCity("SPRINGFIELD");
    void SetUp() override { writeFile(cityPath, original); }
};

TEST_F(Tervan, TooFewWordsShowTheUsage) {
    // The first case has no words at all, the second only the file. A run needs the file and at
    // least one more word.
    for (const auto& arguments : {std::vector<std::string>{}, {cityPath}}) {
        const ProcessResult result = tervan(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, bannerText + usageText);
    }
    EXPECT_EQ(readFile(cityPath), original);
}

// The x starts with neither a slash nor a dash and is no request for help. It raises the word
// count enough for a run to start, but asks for no change.
TEST_F(Tervan, StrayWordWritesTheSameBytesBack) {
    const ProcessResult result = tervan({cityPath, "x"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, normalRun("SPRINGFIELD"));
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, ConversionInAnySpellingMakesEveryCellGround) {
    // Only the first letter after the slash or dash decides, in either case, so -ground means the
    // same as /G.
    for (const char* option : {"/G", "/g", "-G", "-ground"}) {
        writeFile(cityPath, original);
        const ProcessResult result = tervan({cityPath, option});
        EXPECT_EQ(result.status, 0) << option;
        EXPECT_EQ(result.output, normalRun("SPRINGFIELD", "Converting city lands into ground!\n"))
            << option;
        // Ground is tile 0x0000, so filling the map bytes with zero gives the expected file
        // without going cell by cell.
        Bytes expected = original;
        std::fill(expected.begin() + firstCellOffset, expected.end(), 0);
        EXPECT_EQ(readFile(cityPath), expected) << option;
    }
}

TEST_F(Tervan, PlanListsConversionThenFeaturesInFixedOrderThenTheSeed) {
    // The options come in a different order from the plan and partly in lower case. 123 has bit 12
    // clear, so the seed line shows it unchanged.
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
        // With forest as the base, a cell holds either forest or one of the three features. A tile
        // from the original map would fail here, unless it happened to be one of these four.
        ASSERT_TRUE(tile == 0x3025 || tile == 0x302C || tile == 0x0034 || tile == 0x0002) << cell;
    }
}

TEST_F(Tervan, UsageRequestsAndUnknownLettersEndWithStatusTwo) {
    // A bad flag is echoed in capitals ahead of the usage. The word /%s%n has to come out as plain
    // text: if it were used as a printf format, %s and %n would look for arguments that are not
    // there.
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
    // No case writes the city again, so this one comparison covers the whole loop.
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, LongOptionsAndControlBytesInWords) {
    const std::string unknown = " (tervan --help shows the usage)\n";
    // --help ends with status 0, unlike the short -h, and wins even after a valid /G. An unknown
    // long option keeps its spelling and gets a one-line hint, while an unknown short flag is
    // capitalized and followed by the full usage. Control bytes become question marks in both, and
    // in a file name too.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string output;
    } cases[] = {
        {{"--help"}, 0, bannerText + usageText},
        {{cityPath, "/G", "--help"}, 0, bannerText + usageText},
        {{"--version"}, 0, std::string("tervan ") + projectVersion + "\n"},
        {{cityPath, "/G", "--bogus"}, 2, bannerText + "TERVAN: unknown option --bogus" + unknown},
        {{cityPath, "--"}, 2, bannerText + "TERVAN: unknown option --" + unknown},
        {{cityPath, "--\x1b[2J"}, 2, bannerText + "TERVAN: unknown option --?[2J" + unknown},
        {{cityPath, "/x\x1b]0;t\x07\x9b"},
         2,
         bannerText + "Unknown Command Flag : /X?]0;T??\n" + usageText},
        {{"no\x1b[2J.cty", "/G"}, 1, openRefused("no?[2J.cty")},
    };
    for (const auto& c : cases) {
        // Names the last word of the case in each failure message inside this block.
        SCOPED_TRACE(c.arguments.back());
        const ProcessResult result = tervan(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, c.output);
    }
    EXPECT_EQ(readFile(cityPath), original);
}

// Progress lines only where they overwrite each other; elsewhere the other
// lines as always.
TEST_F(Tervan, ProgressLinesOnlyOnATerminal) {
    // The pipe gets the banner, the plan and the final lines but no progress lines.
    const ProcessResult piped = tervan({cityPath, "/G"});
    EXPECT_EQ(piped.output, normalRun("SPRINGFIELD", "Converting city lands into ground!\n"));

    const ProcessResult shown = runOnTerminal(TERVAN_BINARY, {cityPath, "/G"});
    EXPECT_EQ(shown.status, 0);
    std::string expected = bannerText + "City Name : SPRINGFIELD\n" +
                           "Converting city lands into ground!\n" + progressText(true) +
                           "Program Normal Exit\n";
    // The insertion moves the line end one place on, to at + 1, so the search goes on from at + 2.
    // A smaller step would find the same line end again and never finish.
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) {
        expected.insert(at, "\r");
    }
    EXPECT_EQ(shown.output, expected);
}

// The city is rewritten, but output that went nowhere is a failed run.
TEST_F(Tervan, UnwritableOutputIsAFailure) {
    // With sh -c, the first word after the script becomes $0 and the others "$@". The order of the
    // redirections matters: standard error is first sent to the captured pipe, and only then does
    // standard output move to /dev/full, where writes fail for lack of space.
    const ProcessResult result = runProcess(
        "/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&1 >/dev/full", TERVAN_BINARY, cityPath, "/G"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "TERVAN: couldn't write to standard output.\n");
    // Cell 0 is ground, so the file was already rewritten when the output failed. The status of 1
    // does not mean an unchanged city.
    EXPECT_EQ(cellAt(readFile(cityPath), 0), 0x0000);
}

TEST_F(Tervan, FileThatCannotBeOpenedIsNamedAsTyped) {
    // The percent signs check that the name is printed as it is and not taken as a format.
    const std::string missing = dir.file("no%s%n.cty");
    const struct {
        std::vector<std::string> arguments;
        std::string name;
    } cases[] = {
        {{"/G", "city.cty"}, "/G"}, // the first word is always the file
        {{missing, "/G"}, missing},
        {{dir.path.string(), "/G"}, dir.path.string()},
    };
    // A missing file, a flag in the file's place and a folder lead to the same message and status.
    for (const auto& c : cases) {
        const ProcessResult result = tervan(c.arguments);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.output, openRefused(c.name));
    }
    // The attempt to open a missing city must not create it.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, ReadOnlyFileIsNotOpened) {
    // Root may write any file, so the run drops to nobody, from a copy of the
    // binary in a folder that nobody can reach.
    const std::string program = dir.file("tervan");
    std::filesystem::copy_file(TERVAN_BINARY, program);
    chmod(dir.path.c_str(), 0755);
    // When the tests do not run as root, no user is switched, and the missing write permission
    // stops the file's owner as well.
    chmod(cityPath.c_str(), 0444);
    const ProcessResult result = runProcess(program, {cityPath, "/G"}, true);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, openRefused(cityPath));
    EXPECT_EQ(readFile(cityPath), original);
}

TEST_F(Tervan, ShortFilesAreRefusedAndLeftAlone) {
    const std::string nameRead = "TERVAN: couldn't read city name from file.\n";
    const std::string dataRead = "TERVAN: couldn't read in city data.\n";
    // The name field ends with byte 65, so 66 bytes are the least that yield a name, and 65 are
    // one too few. From 66 on the name and the plan are printed before the map turns out to be
    // short, and citySize - 1 misses by a single byte.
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
        // makeCity cuts the city to the given size. The bytes are kept for comparing with the file
        // after the refused run.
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
    // The 1000 bytes after the city data come back as they were, and the size check above shows
    // that the file was not cut to citySize.
    EXPECT_TRUE(std::equal(city.begin() + citySize, city.end(), longCity.begin() + citySize));
    EXPECT_EQ(cellAt(city, 0), 0x3028);
    // First and last cell together show that the conversion reached both ends of the map.
    EXPECT_EQ(cellAt(city, cellCount - 1), 0x3028);
}

TEST_F(Tervan, OnlyARegularFileIsACityAndNothingElseIsRead) {
    const std::string fifoPath = dir.file("city.fifo");
    ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
    // On Linux, opening a FIFO for both reading and writing succeeds without waiting for a
    // partner. Keeping it open also preserves the queued bytes while tervan runs. O_NONBLOCK makes
    // a full or empty FIFO return an error instead of hanging the test.
    const int fifo = open(fifoPath.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    ASSERT_EQ(write(fifo, original.data(), citySize), static_cast<ssize_t>(citySize));

    // The FIFO holds a complete city, so only its type can be the reason for the refusal. The two
    // devices are not regular files either.
    for (const std::string& path : {fifoPath, std::string("/dev/null"), std::string("/dev/full")}) {
        const ProcessResult result = tervan({path, "/G"});
        EXPECT_EQ(result.status, 1) << path;
        EXPECT_EQ(result.output, openRefused(path));
    }
    // There is room for one byte more than was written. Getting exactly citySize back means that
    // nothing was taken from the FIFO and nothing added.
    Bytes waiting(citySize + 1);
    EXPECT_EQ(read(fifo, waiting.data(), waiting.size()), static_cast<ssize_t>(citySize));
    close(fifo);

    // A link to a city is followed.
    const std::string link = dir.file("link.cty");
    ASSERT_EQ(symlink(cityPath.c_str(), link.c_str()), 0);
    // The map is changed through the link, and the next line reads it under the city's own path.
    EXPECT_EQ(tervan({link, "/G"}).status, 0);
    EXPECT_EQ(cellAt(readFile(cityPath), 0), 0x0000);
}

// What a failed write must leave: the same bytes, in the same file.
struct FileIdentity {
    ino_t inode;
    nlink_t links;
    uid_t owner;
    mode_t mode;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const std::string& path) {
    struct stat status {};
    // EXPECT is used because an ASSERT cannot return from a function that gives back a value. If
    // stat fails, the zeroed fields are returned and the test is marked as failed.
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return {status.st_ino, status.st_nlink, status.st_uid, status.st_mode};
}

// The write starts only after the whole map was rewritten in memory, so the final position line
// comes before the error, and the normal exit line is absent.
const std::string failedWrite = bannerText + "City Name : SPRINGFIELD\n" +
                                "Converting city lands into forest!\n" + progressText() +
                                "TERVAN: couldn't write out city data.\n";

TEST_F(Tervan, FileSizeLimitLeavesTheCityAsItWas) {
    // ulimit -f 16 is 8 KiB in dash's blocks, 16 KiB in bash's: either way the
    // write fails part way through the map, after the first cells were stored.
    const std::string otherName = dir.file("other.cty");
    // A second name for the same inode. Its check at the end would fail if the city had been
    // replaced by a new file.
    ASSERT_EQ(link(cityPath.c_str(), otherName.c_str()), 0);
    chmod(cityPath.c_str(), 0640);
    const FileIdentity before = identityOf(cityPath);
    // The limit is set in the shell and kept across exec, so it binds tervan but not the test
    // process, which still has files to write.
    const ProcessResult result = runProcess(
        "/bin/sh", {"-c", "ulimit -f 16 && exec \"$0\" \"$@\"", TERVAN_BINARY, cityPath, "/F"});
    EXPECT_EQ(result.status, 1); // not killed by SIGXFSZ
    EXPECT_EQ(result.output, failedWrite);
    EXPECT_EQ(readFile(cityPath), original);
    EXPECT_EQ(identityOf(cityPath), before);
    EXPECT_EQ(identityOf(otherName).inode, before.inode);
}

// A tmpfs of 12 KiB, mounted for one test; root only.
class SmallDisk {
  public:
    explicit SmallDisk(std::string folder) : path(std::move(folder)) {
        std::filesystem::create_directory(path);
        mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=12k") == 0;
    }
    ~SmallDisk() {
        if (mounted) {
            // MNT_DETACH takes the folder out of the tree at once, even if something still uses
            // it.
            umount2(path.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    const std::string path;
    bool mounted;
};

TEST_F(Tervan, FullDiskLeavesTheCityAsItWas) {
    // A local of the test body, so it is unmounted before the fixture's scratch folder goes away.
    SmallDisk disk(dir.file("disk"));
    if (!disk.mounted) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    // The map is a hole: the file takes two of the disk's three pages, and
    // forest everywhere needs five more.
    const std::string city = disk.path + "/city.cty";
    Bytes sparse = original;
    // The last byte keeps its value because it is written to the file below. The bytes between are
    // zero, which is what a hole reads as.
    std::fill(sparse.begin() + firstCellOffset, sparse.end() - 1, 0);
    {
        const int file = open(city.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(pwrite(file, sparse.data(), firstCellOffset, 0),
                  static_cast<ssize_t>(firstCellOffset));
        // Writing one byte at the last offset stretches the file to its full size without storing
        // what lies between. With 4 KiB pages, the first 3248 bytes sit in page 0 and the last
        // byte in page 6, so pages 1 to 5 take no space yet.
        ASSERT_EQ(pwrite(file, &sparse.back(), 1, citySize - 1), 1);
        close(file);
    }
    const FileIdentity before = identityOf(city);
    const ProcessResult result = tervan({city, "/F"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, failedWrite);
    // Reading the hole back as zeros gives the same bytes as sparse, so leftover forest cells
    // would show here.
    EXPECT_EQ(readFile(city), sparse);
    EXPECT_EQ(identityOf(city), before);
}

// tervan loads the C library alone: starting the C++ runtime would cost
// more than the whole rewrite.
TEST(TervanProgram, NeedsOnlyTheCLibrary) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers bring their own libraries";
#endif
    // readelf lists the dynamic section, and sed keeps only the library names between the brackets
    // of the NEEDED lines. The status is that of sed, the last command in the pipe, so the check
    // of the output is what proves readelf worked.
    const ProcessResult needed = runProcess(
        "/bin/sh",
        {"-c", "readelf -d \"$0\" | sed -n 's/.*(NEEDED).*\\[\\(.*\\)\\]/\\1/p'", TERVAN_BINARY});
    EXPECT_EQ(needed.status, 0);
    EXPECT_EQ(needed.output, "libc.so.6\n");
}

TEST(BlankCity, WritesANewExampleCityAndNeverOverwrites) {
    ScratchDir dir;
    const std::string path = dir.file("dune.cty");
    ASSERT_EQ(runProcess(BLANKCITY_BINARY, {path, "DUNE"}).status, 0);
    const Bytes city = readFile(path);
    ASSERT_EQ(city.size(), citySize);
    // The name takes bytes 2 to 65 and is padded with zeros: 4 letters and 60 zeros make 64.
    EXPECT_EQ(std::string(city.begin() + 2, city.begin() + 66), "DUNE" + std::string(60, '\0'));
    EXPECT_EQ(city[0], 0xAA);
    EXPECT_EQ(city[66], 0xAA);
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        // Each cell holds its own number, so a cell that is shifted or stored with its bytes
        // swapped is noticed.
        ASSERT_EQ(cellAt(city, cell), cell);
    }

    // The second run names a file that exists. It has to fail and leave the first city as it was.
    EXPECT_EQ(runProcess(BLANKCITY_BINARY, {path, "OTHER"}).status, 1);
    EXPECT_EQ(readFile(path), city);
    // One letter more than the 64 the field can hold. This ends with status 1, while a missing
    // FILE counts as wrong usage and gives 2.
    EXPECT_EQ(runProcess(BLANKCITY_BINARY, {dir.file("long.cty"), std::string(65, 'N')}).status, 1);
    EXPECT_EQ(runProcess(BLANKCITY_BINARY, {}).status, 2);

    // The new file is accepted as a city, and the stray x asks for no change.
    const ProcessResult result = runProcess(TERVAN_BINARY, {path, "x"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("City Name : DUNE\n"), std::string::npos);
}

TEST(BlankCity, HelpVersionAndOptions) {
    ScratchDir dir;
    const std::string usage = "Usage: blankcity [--] FILE [NAME]\n";
    // Output is compared only as far as the text given here, since the help goes on after its
    // first line. An empty text stands for no standard output at all.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string output; // the start of standard output
    } cases[] = {
        {{"--help"}, 0, usage},
        {{"-h", dir.file("made.cty")}, 0, usage},
        {{"--version"}, 0, std::string("blankcity ") + projectVersion + "\n"},
        {{"-x", dir.file("made.cty")}, 2, ""},
        {{"-"}, 2, ""},
        {{"--name", "made.cty"}, 2, ""},
        {{"--"}, 2, ""},
        {{dir.file("made.cty"), "NAME", "extra"}, 2, ""},
    };
    for (const auto& c : cases) {
        const ProcessResult result = runProcess(BLANKCITY_BINARY, c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.front();
        EXPECT_EQ(result.output.substr(0, c.output.size()), c.output) << c.arguments.front();
        // A comparison of zero characters fits whatever was printed, so the empty case needs this
        // check of its own.
        if (c.output.empty()) {
            EXPECT_EQ(result.output, "");
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)); // no case made a file

    // After "--" a file may begin with "-".
    EXPECT_EQ(runProcess("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" -- -odd.cty ODD",
                                     dir.path.string(), BLANKCITY_BINARY})
                  .status,
              0);
    EXPECT_EQ(readFile(dir.file("-odd.cty")).size(), citySize);
}

// On standard error, each fault named with its word (control bytes as ?).
TEST(BlankCity, FaultsAreNamed) {
    ScratchDir dir;
    const std::string hint = "\nTry 'blankcity --help' for more information.\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    } cases[] = {
        {{"-x\x1b[2J"}, 2, "blankcity: unknown option -x?[2J" + hint},
        {{}, 2, "blankcity: no FILE given" + hint},
        {{"a.cty", "A", "more"},
         2,
         "blankcity: a FILE and a NAME at most, but there is more: more" + hint},
        {{dir.file("no/a\x07.cty")},
         1,
         "blankcity: cannot create " + dir.file("no/a?.cty") + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        // Standard error takes over the captured pipe before standard output is thrown away, so
        // the result holds the error text alone. In the case without arguments "$@" expands to
        // nothing, and the program gets no words.
        std::vector<std::string> arguments = {"-c", "exec \"$0\" \"$@\" 2>&1 >/dev/null",
                                              BLANKCITY_BINARY};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult result = runProcess("/bin/sh", arguments);
        EXPECT_EQ(result.status, c.status) << c.errors;
        EXPECT_EQ(result.output, c.errors);
    }
}

} // namespace
