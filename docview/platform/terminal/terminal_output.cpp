#include "platform/terminal/terminal_output.hpp"

#include "platform/system/write_all.hpp"
#include "platform/terminal/signals.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace terminal::output {

namespace {

using Clock = std::chrono::steady_clock;

// Our own open file description: O_NONBLOCK on standard output would be set
// for the shell and every other program that shares it too.
int terminalFd = -1;
bool writeFailed = false;
bool stoppedPartWay = false;
bool waitStopped = false;
bool ending = false;
Clock::time_point deadline;

// Waits until the terminal takes more bytes; false when the write is to stop.
bool waitWritable(int fd) {
    for (;;) {
        int timeout = -1;
        if (ending) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            timeout = static_cast<int>(left.count());
        }
        pollfd fds[2] = {{fd, POLLOUT, 0}, {signals::wakeDescriptor(), POLLIN, 0}};
        const int ready = poll(fds, ending ? 1 : 2, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0)
            return true; // the write says which
        if (!ending && (fds[1].revents & POLLIN) != 0) {
            signals::clearWake();
            if (signals::endingNoted() != 0)
                break;
        }
    }
    waitStopped = true;
    return false;
}

} // namespace

void open() {
    if (terminalFd >= 0)
        return;
    const char* name = ttyname(STDOUT_FILENO);
    if (name != nullptr)
        terminalFd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminalFd < 0)
        terminalFd = STDOUT_FILENO;
}

void write(std::string_view bytes) {
    if (terminalFd < 0)
        open();
    // A control cut off part way is cancelled (CAN), so that what follows is
    // not taken as its rest.
    std::string withCancel;
    if (stoppedPartWay) {
        withCancel = "\x18";
        withCancel += bytes;
        bytes = withCancel;
    }
    waitStopped = false;
    stoppedPartWay = false;
    static const io::WaitWritable waitForTerminal = waitWritable; // made once, not each write
    if (!io::writeAll(terminalFd, bytes.data(), bytes.size(), waitForTerminal)) {
        if (waitStopped)
            stoppedPartWay = true;
        else
            writeFailed = true;
    }
}

bool failed() {
    return writeFailed;
}

bool cutShort() {
    return stoppedPartWay;
}

void endWithin(std::chrono::milliseconds limit) {
    ending = true;
    deadline = Clock::now() + limit;
}

} // namespace terminal::output
