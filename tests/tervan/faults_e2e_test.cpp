// tervan under faults: killed at a random moment, run twice at once on one
// city, run on a city with links, an owner and a mode of its own.

#include "argument_words.hpp"
#include "city_fixture.hpp"
#include "run_process.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace {

// Starts tervan with its output thrown away and does not wait for it.
pid_t startTervan(const std::vector<std::string>& arguments) {
    ArgumentWords argv(TERVAN_BINARY, arguments);
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        execv(TERVAN_BINARY, argv.argv());
        _exit(127);
    }
    return child;
}

// How the process ended: its exit status, or 128 + the signal that ended it.
int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

class TervanFaults : public ::testing::Test {
  protected:
    // A fresh copy of the original city, with a mode of its own.
    void resetCity() {
        std::filesystem::remove(cityPath);
        writeFile(cityPath, original);
        chmod(cityPath.c_str(), 0640);
    }

    // The city after runs one after the other, each to its end.
    Bytes afterRuns(const std::vector<std::vector<std::string>>& runs) {
        resetCity();
        for (std::vector<std::string> options : runs) {
            options.insert(options.begin(), cityPath);
            EXPECT_EQ(waitFor(startTervan(options)), 0);
        }
        return readFile(cityPath);
    }

    ScratchDir dir;
    const std::string cityPath = dir.file("city.cty");
    // With bytes past the data, which every new file must keep.
    const Bytes original = makeCity("KILLED", citySize + 5000);
    // What a run killed part way may leave, for the next run to remove.
    const std::string leftOver = ".city.cty.tervan";
};

TEST_F(TervanFaults, KilledAtRandomTheCityIsOldOrNewNeverAMix) {
    const std::vector<std::string> options = {"/F", "/R10", "/I5", "/W5", "/S7"};
    const Bytes rewritten = afterRuns({options});
    ASSERT_NE(rewritten, original);

    // The kills fall from the start of a run to a little past its usual end.
    const auto started = std::chrono::steady_clock::now();
    afterRuns({options});
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    std::mt19937 moments(12345);
    std::uniform_int_distribution<long> delay(0, runTime.count() * 3 / 2);

    const struct {
        int signal;
        int runs;
    } cases[] = {{SIGKILL, 300}, {SIGINT, 100}, {SIGTERM, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        std::vector<std::vector<std::string>> allowed = {{"city.cty"}};
        if (c.signal == SIGKILL) {
            allowed.push_back({leftOver, "city.cty"});
        }
        int oldSeen = 0;
        int newSeen = 0;
        for (int run = 0; run < c.runs; ++run) {
            resetCity();
            std::vector<std::string> arguments = options;
            arguments.insert(arguments.begin(), cityPath);
            const pid_t child = startTervan(arguments);
            std::this_thread::sleep_for(std::chrono::microseconds(delay(moments)));
            kill(child, c.signal);
            waitFor(child);

            const Bytes city = readFile(cityPath);
            ASSERT_TRUE(city == original || city == rewritten) << "run " << run;
            oldSeen += city == original ? 1 : 0;
            newSeen += city == rewritten ? 1 : 0;
            ASSERT_EQ(modeOf(cityPath), 0640u) << "run " << run;
            const std::vector<std::string> names = folderNames(dir.path);
            ASSERT_NE(std::find(allowed.begin(), allowed.end(), names), allowed.end())
                << "run " << run << ": " << names.size() << " files";
        }
        // Kills fell both before the city changed and after.
        EXPECT_GT(oldSeen, 0);
        EXPECT_GT(newSeen, 0);
    }

    // What a killed run left, the next one removes.
    writeFile(dir.file(leftOver), original);
    EXPECT_EQ(afterRuns({options}), rewritten);
    EXPECT_EQ(folderNames(dir.path), std::vector<std::string>{"city.cty"});
}

TEST_F(TervanFaults, TwoRunsAtOnceTakeTurns) {
    // Different features, so that the order of the two runs shows.
    const std::vector<std::string> rubble = {"/R30", "/S1"};
    const std::vector<std::string> water = {"/W30", "/S2"};
    const Bytes rubbleFirst = afterRuns({rubble, water});
    const Bytes waterFirst = afterRuns({water, rubble});
    ASSERT_NE(rubbleFirst, waterFirst);

    for (int round = 0; round < 100; ++round) {
        resetCity();
        std::vector<std::string> first = rubble;
        std::vector<std::string> second = water;
        first.insert(first.begin(), cityPath);
        second.insert(second.begin(), cityPath);
        const pid_t one = startTervan(first);
        const pid_t other = startTervan(second);
        ASSERT_EQ(waitFor(one), 0);
        ASSERT_EQ(waitFor(other), 0);
        const Bytes city = readFile(cityPath);
        ASSERT_TRUE(city == rubbleFirst || city == waterFirst) << "round " << round;
        ASSERT_EQ(folderNames(dir.path), std::vector<std::string>{"city.cty"});
    }
}

// The city is replaced by a new file: links to it stay links, its owner and
// mode stay; another hard link keeps the old map.
TEST_F(TervanFaults, NewCityKeepsItsLinksOwnerAndMode) {
    resetCity();
    std::filesystem::create_directory(dir.file("saves"));
    const std::string saved = dir.file("saves/city.cty");
    std::filesystem::rename(cityPath, saved);
    ASSERT_EQ(symlink("saves/city.cty", cityPath.c_str()), 0);
    ASSERT_EQ(link(saved.c_str(), dir.file("copy.cty").c_str()), 0);
    chmod(saved.c_str(), 0604);
    const uid_t nobody = 65534;
    const bool chowned = chown(saved.c_str(), nobody, nobody) == 0;

    EXPECT_EQ(runProcess(TERVAN_BINARY, {cityPath, "/G"}).status, 0);

    EXPECT_TRUE(std::filesystem::is_symlink(cityPath));
    const Bytes city = readFile(saved);
    ASSERT_EQ(city.size(), original.size());
    EXPECT_EQ(cellAt(city, 0), 0x0000);
    EXPECT_TRUE(std::equal(city.begin() + citySize, city.end(), original.begin() + citySize));
    EXPECT_EQ(readFile(dir.file("copy.cty")), original);
    struct stat status {};
    ASSERT_EQ(stat(saved.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(status.st_nlink, 1u);
    if (chowned) {
        EXPECT_EQ(status.st_uid, nobody);
        EXPECT_EQ(status.st_gid, nobody);
    }
    EXPECT_EQ(folderNames(dir.file("saves")), std::vector<std::string>{"city.cty"});
}

} // namespace
