// The printer service of the real program. The job goes to what
// DOCVIEW_PRINTER names: a device or FIFO, a file (appended to; created when
// missing unless it lies under /dev), or, after a leading "|", a command run
// with /bin/sh -c that takes the job on its standard input. Unset, it goes to
// the printer device /dev/lp0 or, where that is missing and lp is on the
// PATH, to lp.
//
// A device or FIFO gets the job's bytes as they come. A file or a command
// gets it as text: each character in the locale's encoding, LF line ends.
//
// Nothing here blocks: a device, a FIFO and the pipe into a command are
// written as the poll allows, and while one of them (or a command that has
// not ended) keeps docview waiting, the caller is asked about each key typed
// meanwhile. An aborted job has failed: its descriptor is closed, a command's
// group is ended. A failed job to a file is taken back out of the file.
//
// A command runs in a process group of its own.

#include "platform/printer/lp_status.hpp"

#include "platform/cp437.hpp"
#include "platform/platform.hpp"
#include "platform/system/child_group.hpp"
#include "platform/system/write_all.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint8_t readyStatus = 0x90; // not busy, selected
constexpr char defaultDevice[] = "/dev/lp0";
// A character device may give no account of its room to poll (the parallel
// port's lp driver always says there is room): it is tried again this often.
constexpr int deviceRetryMilliseconds = 20;

struct Target {
    std::string path;                 // a device, FIFO or file; empty for a command
    bool create = false;              // a missing file is made
    std::vector<std::string> command; // the program to run, then its arguments
};

// The first executable of this name in PATH's folders, or "". Relative
// folders are passed over: where docview happens to run is no place to find
// a printer.
std::string programOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
        if (!folder.starts_with('/'))
            continue;
        std::string candidate(folder);
        candidate += '/';
        candidate += name;
        struct stat file {};
        if (stat(candidate.c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

Target commandTarget(std::vector<std::string> command) {
    Target t;
    t.command = std::move(command);
    return t;
}

Target pathTarget(std::string path, bool create) {
    Target t;
    t.path = std::move(path);
    t.create = create;
    return t;
}

Target target() {
    const char* named = std::getenv("DOCVIEW_PRINTER");
    if (named != nullptr && *named != 0) {
        const std::string name = named;
        if (name[0] == '|')
            return commandTarget({"/bin/sh", "sh", "-c", name.substr(1)});
        // A missing device is an absent printer, not a file to make in /dev.
        return pathTarget(name, !name.starts_with("/dev/"));
    }
    // Desktops have a print spooler rather than a parallel port.
    if (access(defaultDevice, F_OK) != 0)
        if (std::string lp = programOnPath("lp"); !lp.empty())
            return commandTarget({std::move(lp), "lp"});
    return pathTarget(defaultDevice, false);
}

// The job, from the status query that opens a device, FIFO or file (kept
// open for the job, so that a FIFO's reader sees no end of input between the
// query and the job) to its end.
struct Job {
    int fd = -1;
    bool started = false;
    bool failed = false;
    pid_t pid = -1; // a command's
    bool text = false;
    bool polled = true;        // poll tells when the descriptor has room
    off_t fileLength = -1;     // a file's length before the job
    std::mbstate_t encoding{}; // the locale's, for a text job
};

Job job;

void closeJob() {
    if (job.fd >= 0)
        close(job.fd);
    job = {};
}

// Never blocks, neither in open (a FIFO without a reader fails at once, a
// serial line does not wait for its carrier) nor in the writes.
int openTarget(const Target& t) {
    const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    return open(t.path.c_str(), t.create ? flags | O_CREAT : flags, 0644);
}

// A device without the lp driver (a file, a FIFO, /dev/null) reports
// nothing and counts as ready.
uint8_t statusOf(int fd) {
    int lines = 0;
    if (ioctl(fd, LPGETSTATUS, &lines) != 0)
        return readyStatus;
    return printerStatusFromLines(lines);
}

// The status of the target, opened for the job unless it is open already,
// and reset first when asked. One that cannot be opened is not ready.
uint8_t query(bool reset) {
    const Target t = target();
    if (!t.command.empty())
        return readyStatus;
    if (job.fd < 0)
        job.fd = openTarget(t);
    if (job.fd < 0)
        return platform::printerIoError;
    if (reset)
        ioctl(job.fd, LPRESET);
    return statusOf(job.fd);
}

bool startCommand(const std::vector<std::string>& command) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // The command's output would draw over the screen, so it goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // docview ignores these; the command gets them as a shell would give them.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (size_t i = 1; i < command.size(); ++i)
        argv.push_back(const_cast<char*>(command[i].c_str()));
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&job.pid, command[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[0]);
    if (spawned != 0) {
        job.pid = -1;
        close(fds[1]);
        return false;
    }
    childGroup::started(job.pid);
    job.fd = fds[1];
    job.text = true;
    (void)fcntl(job.fd, F_SETFL, O_NONBLOCK);
    return true;
}

// A device or FIFO, or a file as text. Opened by the status query, or here
// when the job comes without one.
bool startPath(const Target& t) {
    if (job.fd < 0)
        job.fd = openTarget(t);
    struct stat opened {};
    if (job.fd < 0 || fstat(job.fd, &opened) != 0)
        return false;
    if (S_ISREG(opened.st_mode)) {
        job.text = true;
        job.fileLength = opened.st_size;
    }
    job.polled = !S_ISCHR(opened.st_mode);
    return true;
}

// SIGPIPE is ignored for the whole run, so a command or FIFO reader that
// stops reading fails a write instead of ending docview.
bool startJob() {
    job.started = true;
    const Target t = target();
    return t.command.empty() ? startPath(t) : startCommand(t.command);
}

// The job as text: code page 437 in the locale's encoding (a character it
// lacks as its ASCII stand-in), and LF line ends: the carriage returns of the
// printer's layout go, line and form feeds stay.
std::string asText(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (byte == '\r')
            continue;
        if (byte == '\n' || byte == '\f') {
            text += static_cast<char>(byte);
            continue;
        }
        char encoded[MB_LEN_MAX];
        const wchar_t glyph = static_cast<wchar_t>(cp437::toUnicode(byte));
        const size_t length = std::wcrtomb(encoded, glyph, &job.encoding);
        if (length == static_cast<size_t>(-1)) {
            text += cp437::toAscii(byte);
            job.encoding = {};
        } else {
            text.append(encoded, length);
        }
    }
    return text;
}

// Waits for the job's descriptor (or, with POLLIN, a command's process
// descriptor) until it is ready; false when the user aborts meanwhile.
bool waitFor(int fd, short events, platform::PrintAborted aborted) {
    for (;;) {
        const bool keyWaiting = job.polled ? !platform::waitForDescriptorOrKey(fd, events)
                                           : platform::waitForKey(deviceRetryMilliseconds);
        if (!keyWaiting)
            return true;
        if (aborted())
            return false;
    }
}

// Closes the descriptor and ends a command's group; the job has failed.
void abortJob() {
    if (job.fd >= 0)
        close(job.fd);
    job.fd = -1;
    if (job.pid >= 0)
        (void)childGroup::stop();
    job.pid = -1;
    job.failed = true;
}

// Whether the command ended by itself with status 0; an abort meanwhile ends
// it. Without a descriptor for the process, the wait is a plain one.
bool commandSucceeded(platform::PrintAborted aborted) {
    const int watch = static_cast<int>(syscall(SYS_pidfd_open, job.pid, 0));
    const bool abort = watch >= 0 && !waitFor(watch, POLLIN, aborted);
    if (watch >= 0)
        close(watch);
    if (abort) {
        abortJob();
        return false;
    }
    int status = 0;
    pid_t ended = 0;
    do
        ended = waitpid(job.pid, &status, 0);
    while (ended < 0 && errno == EINTR);
    childGroup::reaped();
    return ended == job.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

uint8_t printerStatusFromLines(int lines) {
    // Not busy, paper out and selected keep their places; the error line is
    // active low.
    auto status = static_cast<uint8_t>(lines & (LP_PBUSY | LP_POUTPA | LP_PSELECD));
    if (!(lines & LP_PERRORP))
        status |= platform::printerIoError;
    if (!(lines & LP_PSELECD))
        status |= platform::printerTimeOut;
    return status;
}

namespace platform {

uint8_t printerStatus() {
    closeJob(); // what an earlier query kept for a job that never came
    return query(false);
}

uint8_t printerInitialise() {
    return query(true);
}

bool printerWrite(const uint8_t* bytes, size_t count, PrintAborted aborted) {
    if (!job.started)
        job.failed = !startJob();
    if (job.failed)
        return false;
    const std::string text = job.text ? asText(bytes, count) : std::string();
    const void* data = job.text ? static_cast<const void*>(text.data()) : bytes;
    const size_t size = job.text ? text.size() : count;
    const auto waitForRoom = [aborted](int fd) {
        if (waitFor(fd, POLLOUT, aborted))
            return true;
        errno = ECANCELED;
        return false;
    };
    if (!io::writeAll(job.fd, data, size, waitForRoom)) {
        if (errno == ECANCELED)
            abortJob();
        job.failed = true;
    }
    return !job.failed;
}

void printerStopJob() {
    if (job.pid >= 0)
        abortJob();
}

bool printerEndJob(PrintAborted aborted) {
    bool ok = !job.failed;
    // A file keeps no part of a failed job (which has failed either way).
    if (job.failed && job.fd >= 0 && job.fileLength >= 0 && ftruncate(job.fd, job.fileLength) != 0)
        ok = false;
    if (job.fd >= 0 && close(job.fd) != 0)
        ok = false;
    job.fd = -1;
    if (job.pid >= 0 && !commandSucceeded(aborted))
        ok = false;
    job = {};
    return ok;
}

} // namespace platform
