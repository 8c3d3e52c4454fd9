// The printer service of the real program. The job goes to the printer
// device /dev/lp0, or to what DOCVIEW_PRINTER names: another device, a file
// (appended to; created when missing unless it lies under /dev), or, after a
// leading "|", a command run with /bin/sh -c that takes the job on its
// standard input.
//
// A command runs in a process group of its own. While docview writes to it
// or waits for it to end, Ctrl-X aborts the job: the pipe is closed, the
// group ended (SIGTERM, then SIGKILL after a short grace) and the job fails.
// A device or file is written as it comes; there Ctrl-X stops printing after
// the current line, as the printing loop sees it.

#include "platform/printer/lp_status.hpp"

#include "platform/platform.hpp"
#include "platform/system/child_group.hpp"
#include "platform/system/write_all.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint8_t readyStatus = 0x90; // not busy, selected
constexpr int abortKey = 24;          // Ctrl-X

struct Target {
    std::string path; // device or file
    std::string command;
    bool create = false;
};

Target target() {
    const char* named = std::getenv("DOCVIEW_PRINTER");
    const std::string name = named && *named ? named : "/dev/lp0";
    if (name[0] == '|')
        return {"", name.substr(1)};
    // A missing device is an absent printer, not a file to make in /dev.
    return {name, "", !name.starts_with("/dev/")};
}

// The open job: a device or file, or the pipe into a command.
bool jobStarted = false;
bool jobFailed = false;
int jobFd = -1;
pid_t jobPid = -1;

int openTarget(const Target& t, int extraFlags) {
    const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | extraFlags;
    return open(t.path.c_str(), t.create ? flags | O_CREAT : flags, 0644);
}

// A device without the lp driver (a file, /dev/null) reports nothing and
// counts as ready.
uint8_t statusOf(int fd) {
    int lines = 0;
    if (ioctl(fd, LPGETSTATUS, &lines) != 0)
        return readyStatus;
    return printerStatusFromLines(lines);
}

// Asks the device or file, resetting it first when asked to. One that cannot
// be opened is not ready.
uint8_t query(bool reset) {
    const Target t = target();
    if (!t.command.empty())
        return readyStatus;
    const int fd = openTarget(t, O_NONBLOCK);
    if (fd < 0)
        return platform::printerIoError;
    if (reset)
        ioctl(fd, LPRESET);
    const uint8_t status = statusOf(fd);
    close(fd);
    return status;
}

bool startCommand(const std::string& command) {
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

    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    const int spawned = posix_spawn(&jobPid, "/bin/sh", &actions, &attributes,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[0]);
    if (spawned != 0) {
        jobPid = -1;
        close(fds[1]);
        return false;
    }
    childGroup::started(jobPid);
    jobFd = fds[1];
    // Written without blocking, so that the keys are watched while the
    // command is slow to read.
    (void)fcntl(jobFd, F_SETFL, O_NONBLOCK);
    return true;
}

// Opens the job on its first bytes. SIGPIPE is ignored for the whole run, so
// a command that stops reading fails a write instead of ending docview.
bool startJob() {
    const Target t = target();
    if (!t.command.empty())
        return startCommand(t.command);
    jobFd = openTarget(t, 0);
    return jobFd >= 0;
}

// Waits for the command's descriptor; false when Ctrl-X was typed meanwhile.
// Other keys typed meanwhile are dropped, as the printing loop drops them.
bool waitForCommand(int fd, short events) {
    while (!platform::waitForDescriptorOrKey(fd, events)) {
        while (platform::keyWaiting()) {
            const int c = platform::readChar();
            if (c == 0)
                (void)platform::readChar(); // an extended key's scan code
            else if (c == abortKey)
                return false;
        }
    }
    return true;
}

bool waitForCommandWritable(int fd) {
    if (waitForCommand(fd, POLLOUT))
        return true;
    errno = ECANCELED;
    return false;
}

// Closes the pipe and ends the command's group; the job has failed.
void abortCommand() {
    if (jobFd >= 0)
        close(jobFd);
    jobFd = -1;
    (void)childGroup::stop();
    jobPid = -1;
    jobFailed = true;
}

// Whether the command ended by itself with status 0; Ctrl-X meanwhile aborts
// it. Without a descriptor for the process, the wait is a plain one.
bool commandSucceeded() {
    const int watch = static_cast<int>(syscall(SYS_pidfd_open, jobPid, 0));
    const bool aborted = watch >= 0 && !waitForCommand(watch, POLLIN);
    if (watch >= 0)
        close(watch);
    if (aborted) {
        abortCommand();
        return false;
    }
    int status = 0;
    pid_t ended = 0;
    do
        ended = waitpid(jobPid, &status, 0);
    while (ended < 0 && errno == EINTR);
    childGroup::reaped();
    return ended == jobPid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    return query(false);
}

uint8_t printerInitialise() {
    return query(true);
}

bool printerWrite(const uint8_t* bytes, size_t count) {
    if (!jobStarted) {
        jobStarted = true;
        jobFailed = !startJob();
    }
    if (jobFailed)
        return false;
    const io::WaitWritable wait = jobPid >= 0 ? waitForCommandWritable : io::pollWritable;
    if (!io::writeAll(jobFd, bytes, count, wait)) {
        if (errno == ECANCELED)
            abortCommand();
        jobFailed = true;
    }
    return !jobFailed;
}

void printerStopJob() {
    if (jobPid >= 0)
        abortCommand();
}

bool printerEndJob() {
    bool ok = !jobFailed;
    if (jobFd >= 0 && close(jobFd) != 0)
        ok = false;
    if (jobPid >= 0 && !commandSucceeded())
        ok = false;
    jobStarted = false;
    jobFailed = false;
    jobFd = -1;
    jobPid = -1;
    return ok;
}

} // namespace platform
