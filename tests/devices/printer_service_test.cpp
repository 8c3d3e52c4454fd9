// The real printer service on files, commands and devices without a printer.

#include "platform/platform.hpp"
#include "platform/printer/lp_status.hpp"
#include "process_ended.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The keyboard as the printer service's caller sees it while the service
// waits: what is in `typed` waits already; what is in `typedLater` comes once
// a wait has gone on for about 200 ms without the target becoming ready.
std::deque<int> typed, typedLater;
int abortTestCalls = 0;

void keysArrive() {
    if (typedLater.empty())
        throw std::runtime_error("the printer service waits with no key to come");
    typed.swap(typedLater);
}

// The caller's abort test: one key read, Ctrl-X aborts. The service has to
// ask it for every key, since it knows no keys itself.
bool ctrlXTyped() {
    ++abortTestCalls;
    const int c = typed.front();
    typed.pop_front();
    return c == 24;
}

} // namespace

namespace platform {

bool waitForDescriptorOrKey(int fd, short events) {
    if (!typed.empty())
        return false;
    pollfd ready{fd, events, 0};
    if (poll(&ready, 1, 200) > 0)
        return true;
    keysArrive();
    return false;
}

bool waitForKey(int milliseconds) {
    static int waited = 0;
    if (typed.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        waited += milliseconds;
        if (waited >= 200) {
            waited = 0;
            keysArrive();
        }
    }
    return !typed.empty();
}

} // namespace platform

namespace {

constexpr uint8_t notReady =
    platform::printerTimeOut | platform::printerIoError | platform::printerOutOfPaper;

class PrinterServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // As docview's start-up leaves them: a closed pipe or the file size
        // limit fails the write.
        (void)std::signal(SIGPIPE, SIG_IGN);
        (void)std::signal(SIGXFSZ, SIG_IGN);
        // As docview's start-up sets it from the environment.
        (void)std::setlocale(LC_ALL, "C.UTF-8");
        path = std::getenv("PATH");
    }
    void TearDown() override {
        unsetenv("DOCVIEW_PRINTER");
        setenv("PATH", path.c_str(), 1);
        (void)std::setlocale(LC_ALL, "C");
        typed.clear();
        typedLater.clear();
        abortTestCalls = 0;
    }

    static void usePrinter(const std::string& name) { setenv("DOCVIEW_PRINTER", name.c_str(), 1); }

    static bool print(const std::string& bytes) {
        return platform::printerWrite(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                      ctrlXTyped);
    }

    static bool endJob() { return platform::printerEndJob(ctrlXTyped); }

    std::string contents(const std::string& name) const {
        std::ifstream in(dir.path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ScratchDir dir;
    std::string path;
};

// The printer's line layout with code page 437 and control bytes in it, and
// the same job as the text a file or a command gets in a UTF-8 locale.
const std::string job = std::string("\rline\n\r\n\r\xB3\x82\x01\f");
const std::string jobAsUtf8 = "line\n\n\u2502\u00E9\u263A\f";

TEST_F(PrinterServiceTest, FileIsCreatedThenAppendedToJobByJob) {
    usePrinter((dir.path / "out.prn").string());
    EXPECT_EQ(platform::printerStatus() & notReady, 0);
    EXPECT_EQ(platform::printerInitialise() & platform::printerIoError, 0);
    ASSERT_TRUE(print(job.substr(0, 5)));
    ASSERT_TRUE(print(job.substr(5)));
    EXPECT_TRUE(endJob());
    ASSERT_TRUE(print("second\n\r"));
    EXPECT_TRUE(endJob());
    EXPECT_EQ(contents("out.prn"), jobAsUtf8 + "second\n");
}

// A file or a command gets text in the locale's encoding; where the locale
// has no form of a character, its ASCII stand-in.
TEST_F(PrinterServiceTest, FileAndCommandTakeTheJobAsTextInTheLocalesEncoding) {
    const struct {
        const char* locale;
        bool command;
        std::string text;
    } cases[] = {
        {"C.UTF-8", false, jobAsUtf8},
        {"C.UTF-8", true, jobAsUtf8},
        {"C", false, "line\n\n|e@\f"},
        {"C", true, "line\n\n|e@\f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.command ? " command" : " file"));
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr);
        const fs::path out = dir.path / "out.txt";
        fs::remove(out);
        usePrinter(c.command ? "|cat > '" + out.string() + "'" : out.string());
        EXPECT_EQ(platform::printerStatus() & notReady, 0);
        ASSERT_TRUE(print(job));
        EXPECT_TRUE(endJob());
        EXPECT_EQ(contents("out.txt"), c.text);
    }
}

// A FIFO is a device: the bytes pass untranslated. Its descriptor is open
// from the status query on, so that a reader which ends at the end of its
// input (cat) stays for the job.
TEST_F(PrinterServiceTest, FifoTakesTheBytesAsTheyAreAndKeepsAWriterFromTheQueryOn) {
    const fs::path fifo = dir.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    usePrinter(fifo.string());
    char byte = 0;
    EXPECT_EQ(platform::printerStatus() & notReady, 0);
    EXPECT_EQ(read(reader, &byte, 1), -1) << "a writer holds the FIFO: no end of input";
    EXPECT_EQ(platform::printerInitialise() & platform::printerIoError, 0);
    EXPECT_EQ(read(reader, &byte, 1), -1);
    ASSERT_TRUE(print(job));
    EXPECT_TRUE(endJob());
    char received[64] = {};
    EXPECT_EQ(read(reader, received, sizeof received), static_cast<ssize_t>(job.size()));
    EXPECT_EQ(std::string(received, job.size()), job);
    EXPECT_EQ(read(reader, &byte, 1), 0) << "the job's end closes the FIFO";
    close(reader);
}

TEST_F(PrinterServiceTest, CommandTakesTheJobOnItsInput) {
    usePrinter("|cat > '" + (dir.path / "piped").string() + "'");
    EXPECT_EQ(platform::printerStatus() & notReady, 0);
    ASSERT_TRUE(print(job));
    EXPECT_TRUE(endJob());
    EXPECT_EQ(contents("piped"), jobAsUtf8);
}

TEST_F(PrinterServiceTest, FailedExitStatusFailsTheJob) {
    usePrinter("|cat > /dev/null; exit 3");
    ASSERT_TRUE(print(job));
    EXPECT_FALSE(endJob());
    // The next job starts afresh.
    usePrinter("|cat > /dev/null");
    ASSERT_TRUE(print(job));
    EXPECT_TRUE(endJob());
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
    EXPECT_FALSE(endJob());
}

// Past the file size limit the job fails, and the file is left as it was
// before the job.
TEST_F(PrinterServiceTest, FailedJobIsTakenBackOutOfTheFile) {
    const std::string earlier = "an earlier job\n\f";
    std::ofstream(dir.path / "out.prn", std::ios::binary) << earlier;
    usePrinter((dir.path / "out.prn").string());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(platform::printerStatus() & notReady, 0);
    const bool started = print("\r");
    const bool written = print(std::string(8192, 'x'));
    const bool ended = endJob();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_TRUE(started);
    EXPECT_FALSE(written);
    EXPECT_FALSE(ended);
    EXPECT_EQ(contents("out.prn"), earlier);
}

// A device that takes nothing more keeps the job waiting until the caller
// says the user aborts; keys it does not take for that are asked about one
// by one. A FIFO is waited for in poll; a character device (the pseudo
// terminal's other end never reads) is tried again at intervals.
TEST_F(PrinterServiceTest, StalledDeviceWaitsForTheAbort) {
    const fs::path fifo = dir.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(filler, 0);
        const std::string block(4096, 'f');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
    }
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);

    for (const std::string& device : {fifo.string(), std::string(ptsname(terminal))}) {
        SCOPED_TRACE(device);
        abortTestCalls = 0;
        usePrinter(device);
        ASSERT_EQ(platform::printerStatus() & notReady, 0);
        typedLater = {'a', 24};
        const auto start = std::chrono::steady_clock::now();
        const bool written = print(std::string(1 << 20, 'x'));
        const bool ended = endJob();
        EXPECT_FALSE(written);
        EXPECT_FALSE(ended);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(abortTestCalls, 2);
        EXPECT_TRUE(typed.empty());
    }
    // The FIFO's writer is gone: past what it holds, its reader sees the end.
    char drain[65536];
    while (read(reader, drain, sizeof drain) > 0) {
    }
    EXPECT_EQ(read(reader, drain, 1), 0);
    close(reader);
    close(terminal);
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
        // Each key typed meanwhile is put to the caller; the second is Ctrl-X.
        abortTestCalls = 0;
        typedLater = {'a', 24};
        ASSERT_TRUE(print("\r"));
        const std::vector<pid_t> group = pidsIn(pids, 2);
        ASSERT_EQ(group.size(), 2u);
        EXPECT_EQ(getpgid(group[0]), group[0]) << "the command leads a group of its own";
        EXPECT_EQ(getpgid(group[1]), group[0]);
        const auto start = std::chrono::steady_clock::now();
        const bool written = print(c.job);
        const bool ended = endJob();
        EXPECT_FALSE(written && ended);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(abortTestCalls, 2);
        EXPECT_TRUE(typed.empty());
        for (pid_t pid : group)
            EXPECT_TRUE(processEnded(pid)) << "pid " << pid;
    }
    // The next job starts afresh.
    usePrinter("|cat > /dev/null");
    ASSERT_TRUE(print(job));
    EXPECT_TRUE(endJob());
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
    EXPECT_FALSE(endJob());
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
    EXPECT_TRUE(endJob());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\f");
}

TEST_F(PrinterServiceTest, MissingDeviceIsNotReadyAndIsNotCreated) {
    const std::string device = "/dev/docview-no-such-printer";
    usePrinter(device);
    EXPECT_NE(platform::printerStatus() & notReady, 0);
    EXPECT_NE(platform::printerInitialise() & platform::printerIoError, 0);
    EXPECT_FALSE(print(job));
    EXPECT_FALSE(endJob());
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
    EXPECT_TRUE(endJob());
}

// Unset, printing goes to the first parallel printer, or where that device is
// missing, to an executable lp in an absolute folder of the PATH.
TEST_F(PrinterServiceTest, DefaultIsTheFirstParallelPrinterOrElseLp) {
    if (fs::exists("/dev/lp0"))
        GTEST_SKIP() << "this machine has a printer device";
    const fs::path printed = dir.path / "printed";
    const auto makeLp = [&](const fs::path& folder, fs::perms perms) {
        fs::create_directory(folder);
        std::ofstream(folder / "lp") << "#!/bin/sh\nexec /bin/cat > '" << printed.string() << "'\n";
        fs::permissions(folder / "lp", perms);
    };
    makeLp(dir.path / "bin", fs::perms::owner_all);
    makeLp(dir.path / "plain", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir.path / "empty");
    const fs::path workingDirectory = fs::current_path();
    fs::current_path(dir.path);
    const struct {
        std::string path;
        bool toLp;
    } cases[] = {
        {(dir.path / "bin").string(), true},
        {"/no/such/folder:" + (dir.path / "empty").string() + ":" + (dir.path / "bin").string(),
         true},
        {(dir.path / "empty").string(), false},
        {(dir.path / "plain").string(), false}, // not executable
        {"bin", false},                         // relative
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fs::remove(printed);
        setenv("PATH", c.path.c_str(), 1);
        if (c.toLp) {
            EXPECT_EQ(platform::printerStatus() & notReady, 0);
            ASSERT_TRUE(print(job));
            EXPECT_TRUE(endJob());
            EXPECT_EQ(contents("printed"), jobAsUtf8);
        } else {
            EXPECT_NE(platform::printerStatus() & notReady, 0);
            EXPECT_FALSE(fs::exists("/dev/lp0"));
        }
    }
    fs::current_path(workingDirectory);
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
