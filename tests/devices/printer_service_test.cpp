// The real printer service on files, commands and devices without a printer.

#include "platform/platform.hpp"
#include "platform/printer/lp_status.hpp"
#include "process_ended.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The keyboard the printer service asks while a command keeps it waiting:
// what is in `typed` waits already; what is in `typedLater` comes once a wait
// has gone on for a while without the descriptor becoming ready.
std::deque<int> typed, typedLater;

} // namespace

namespace platform {

bool waitForDescriptorOrKey(int fd, short events) {
    if (!typed.empty())
        return false;
    pollfd ready{fd, events, 0};
    if (poll(&ready, 1, 200) > 0)
        return true;
    if (typedLater.empty())
        throw std::runtime_error("the printer service waits with no key to come");
    typed.swap(typedLater);
    return false;
}

bool keyWaiting() {
    return !typed.empty();
}

int readChar() {
    const int c = typed.front();
    typed.pop_front();
    return c;
}

} // namespace platform

namespace {

constexpr uint8_t notReady =
    platform::printerTimeOut | platform::printerIoError | platform::printerOutOfPaper;

class PrinterServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // As docview's start-up leaves it: a closed pipe fails the write.
        (void)std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override {
        unsetenv("DOCVIEW_PRINTER");
        typed.clear();
        typedLater.clear();
    }

    static void usePrinter(const std::string& name) { setenv("DOCVIEW_PRINTER", name.c_str(), 1); }

    static bool print(const std::string& bytes) {
        return platform::printerWrite(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    std::string contents(const std::string& name) const {
        std::ifstream in(dir.path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ScratchDir dir;
};

// Line ends and control bytes pass through untranslated.
const std::string job = std::string("\rline\n\r\n\r\xB3\x01\f");

TEST_F(PrinterServiceTest, FileIsCreatedThenAppendedToJobByJob) {
    usePrinter((dir.path / "out.prn").string());
    EXPECT_EQ(platform::printerStatus() & notReady, 0);
    EXPECT_EQ(platform::printerInitialise() & platform::printerIoError, 0);
    ASSERT_TRUE(print(job.substr(0, 5)));
    ASSERT_TRUE(print(job.substr(5)));
    EXPECT_TRUE(platform::printerEndJob());
    ASSERT_TRUE(print("second"));
    EXPECT_TRUE(platform::printerEndJob());
    EXPECT_EQ(contents("out.prn"), job + "second");
}

TEST_F(PrinterServiceTest, CommandTakesTheJobOnItsInput) {
    usePrinter("|cat > '" + (dir.path / "piped").string() + "'");
    EXPECT_EQ(platform::printerStatus() & notReady, 0);
    ASSERT_TRUE(print(job));
    EXPECT_TRUE(platform::printerEndJob());
    EXPECT_EQ(contents("piped"), job);
}

TEST_F(PrinterServiceTest, FailedExitStatusFailsTheJob) {
    usePrinter("|cat > /dev/null; exit 3");
    ASSERT_TRUE(print(job));
    EXPECT_FALSE(platform::printerEndJob());
    // The next job starts afresh.
    usePrinter("|cat > /dev/null");
    ASSERT_TRUE(print(job));
    EXPECT_TRUE(platform::printerEndJob());
}

TEST_F(PrinterServiceTest, CommandThatStopsReadingFailsTheJobWithoutEndingTheProgram) {
    usePrinter("|exit 0");
    // More than a pipe holds, so that a write meets the closed pipe.
    const std::string big(1 << 20, 'x');
    bool written = true;
    for (int i = 0; i < 4 && written; ++i)
        written = print(big);
    EXPECT_FALSE(written);
    EXPECT_FALSE(print("more"));
    EXPECT_FALSE(platform::printerEndJob());
}

// The process ids a command wrote into a file, one a line, once it has.
std::vector<pid_t> pidsIn(const fs::path& file, size_t count) {
    std::vector<pid_t> pids;
    for (int tries = 0; tries < 200 && pids.size() < count; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pids.clear();
        std::ifstream in(file);
        for (pid_t pid = 0; in >> pid;)
            pids.push_back(pid);
    }
    return pids;
}

TEST_F(PrinterServiceTest, CtrlXWhileACommandRunsAbortsTheJobAndEndsItsGroup) {
    const fs::path pids = dir.path / "pids";
    const std::string record = "echo $$ > '" + pids.string() + "'; ";
    const struct {
        const char* name;
        std::string command;
        std::string job; // more than a pipe holds: Ctrl-X comes during the writes
    } cases[] = {
        {"never ends", record + "sleep 1000 & echo $! >> '" + pids.string() + "'; wait", job},
        {"ignores the signals",
         "trap '' INT QUIT TERM HUP; " + record + "sleep 1000 & echo $! >> '" + pids.string() +
             "'; wait",
         job},
        {"never reads", record + "sleep 1000 & echo $! >> '" + pids.string() + "'; wait",
         std::string(1 << 20, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(pids);
        usePrinter("|" + c.command);
        // Keys typed meanwhile are dropped, an extended key whole (0, then
        // scan code 24); then Ctrl-X.
        typedLater = {'a', 0, 24, 24};
        ASSERT_TRUE(print("\r"));
        const std::vector<pid_t> group = pidsIn(pids, 2);
        ASSERT_EQ(group.size(), 2u);
        EXPECT_EQ(getpgid(group[0]), group[0]) << "the command leads a group of its own";
        EXPECT_EQ(getpgid(group[1]), group[0]);
        const auto start = std::chrono::steady_clock::now();
        const bool written = print(c.job);
        const bool ended = platform::printerEndJob();
        EXPECT_FALSE(written && ended);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_TRUE(typed.empty());
        for (pid_t pid : group)
            EXPECT_TRUE(processEnded(pid)) << "pid " << pid;
    }
    // The next job starts afresh.
    usePrinter("|cat > /dev/null");
    ASSERT_TRUE(print(job));
    EXPECT_TRUE(platform::printerEndJob());
}

// Ctrl-X read by the printing loop after a line: a command's job is aborted
// at once, the form feed after it is refused, and the job has failed.
TEST_F(PrinterServiceTest, StoppingACommandsJobEndsItsGroup) {
    const fs::path pids = dir.path / "pids";
    usePrinter("|echo $$ > '" + pids.string() + "'; sleep 1000 & echo $! >> '" + pids.string() +
               "'; wait");
    ASSERT_TRUE(print("\r"));
    const std::vector<pid_t> group = pidsIn(pids, 2);
    ASSERT_EQ(group.size(), 2u);
    platform::printerStopJob();
    EXPECT_FALSE(print("\f"));
    EXPECT_FALSE(platform::printerEndJob());
    for (pid_t pid : group)
        EXPECT_TRUE(processEnded(pid)) << "pid " << pid;
}

// Stopping a file's job leaves it to end as usual.
TEST_F(PrinterServiceTest, StoppingAFilesJobKeepsTheRestOfIt) {
    const fs::path file = dir.path / "out.prn";
    usePrinter(file.string());
    ASSERT_TRUE(print("\r"));
    platform::printerStopJob();
    EXPECT_TRUE(print("\f"));
    EXPECT_TRUE(platform::printerEndJob());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\r\f");
}

TEST_F(PrinterServiceTest, MissingDeviceIsNotReadyAndIsNotCreated) {
    const std::string device = "/dev/docview-no-such-printer";
    usePrinter(device);
    EXPECT_NE(platform::printerStatus() & notReady, 0);
    EXPECT_NE(platform::printerInitialise() & platform::printerIoError, 0);
    EXPECT_FALSE(print(job));
    EXPECT_FALSE(platform::printerEndJob());
    EXPECT_FALSE(fs::exists(device));
}

TEST_F(PrinterServiceTest, FileInMissingFolderIsNotReady) {
    usePrinter((dir.path / "no-such-folder" / "out.prn").string());
    EXPECT_NE(platform::printerStatus() & notReady, 0);
}

TEST_F(PrinterServiceTest, DeviceWithoutPrinterStatusCountsAsReady) {
    usePrinter("/dev/null");
    EXPECT_EQ(platform::printerStatus() & notReady, 0);
    ASSERT_TRUE(print(job));
    EXPECT_TRUE(platform::printerEndJob());
}

TEST_F(PrinterServiceTest, DefaultIsTheFirstParallelPrinter) {
    if (fs::exists("/dev/lp0"))
        GTEST_SKIP() << "this machine has a printer device";
    EXPECT_NE(platform::printerStatus() & notReady, 0);
    EXPECT_FALSE(fs::exists("/dev/lp0"));
}

TEST(PrinterStatusLines, MapOntoTheStatusBits) {
    constexpr int notBusy = 0x80, paperOut = 0x20, selected = 0x10, noError = 0x08;
    const struct {
        int lines;
        uint8_t status;
    } cases[] = {
        {notBusy | selected | noError, 0x90},                  // ready
        {selected | noError, 0x10},                            // busy, still ready
        {notBusy | selected, 0x90 | platform::printerIoError}, // error line low
        {notBusy | selected | noError | paperOut, 0xB0},       // out of paper
        {notBusy | noError, 0x80 | platform::printerTimeOut},  // off line
        {0x40 | 0x07 | notBusy | selected | noError, 0x90},    // acknowledge, unused lines
    };
    for (const auto& c : cases)
        EXPECT_EQ(printerStatusFromLines(c.lines), c.status) << std::hex << c.lines;
}

} // namespace
