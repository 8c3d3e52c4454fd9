/*
 * Starts a program in a child process and returns its exit status with what it wrote. runProcess
 * connects the child through a pipe and runOnTerminal through a pseudo-terminal. Both then use
 * startChild on the child's side and collect on the parent's, which reads until the output closes
 * or the time is up and then reaps the child.
 */
#include "run_process.hpp"

#include "argument_words.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr uid_t nobody = 65534;

// outputFd -1: standard output stays as it is.
[[noreturn]] void startChild(const std::string& program, const std::vector<std::string>& arguments,
                             int outputFd, bool asUnprivileged) {
    // The pipe ends are close-on-exec, but the copy made by dup2 is not, so the program keeps just
    // its standard output.
    if (outputFd >= 0) {
        dup2(outputFd, STDOUT_FILENO);
    }
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    // The group goes first, because after setuid the process no longer has the right to change it.
    if (asUnprivileged && geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
        _exit(126);
    }
    ArgumentWords argv(program, arguments);
    execv(program.c_str(), argv.argv());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
}

// Reads everything the child writes to fd until it closes, killing it after
// ten seconds; then waits for it.
ProcessResult collect(pid_t child, int fd) {
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool killed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        // The wait shrinks with each round, so a child that keeps writing still meets the
        // deadline. No time left counts as a timeout.
        const int ready = left.count() > 0 ? poll(&readable, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        char chunk[4096];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) { // a closed pipe, or EIO once a terminal has no writer
            break;
        }
        output.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    // A killed child reports -1, even if it had just exited by itself.
    const bool exited = !killed && WIFEXITED(status);
    return {exited ? WEXITSTATUS(status) : -1, output};
}

} // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         bool asUnprivileged) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        startChild(program, arguments, fds[1], asUnprivileged);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(fds[1]);
    return collect(child, fds[0]);
}

ProcessResult runOnTerminal(const std::string& program, const std::vector<std::string>& arguments) {
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (child == 0) {
        startChild(program, arguments, -1, false);
    }
    return collect(child, terminal);
}
