#include "platform/system/child_group.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/wait.h>

namespace childGroup {

namespace {

// Long enough for a spooler to tidy up, short enough not to be felt.
constexpr int graceMilliseconds = 500;
constexpr int pollMilliseconds = 10;

pid_t leader = 0;

// The leader's wait status once it has ended, within the grace.
bool reapWithin(int milliseconds, int& status) {
    for (int waited = 0;; waited += pollMilliseconds) {
        const pid_t ended = waitpid(leader, &status, WNOHANG);
        if (ended == leader || (ended < 0 && errno != EINTR))
            return true;
        if (waited >= milliseconds)
            return false;
        const timespec pause{0, pollMilliseconds * 1000000L};
        nanosleep(&pause, nullptr);
    }
}

} // namespace

void started(pid_t pid) {
    leader = pid;
}

pid_t running() {
    return leader;
}

void reaped() {
    leader = 0;
}

int stop() {
    if (leader <= 0)
        return 0;
    int status = 0;
    (void)kill(-leader, SIGTERM);
    (void)kill(-leader, SIGCONT); // a stopped member must be able to take it
    if (!reapWithin(graceMilliseconds, status)) {
        (void)kill(-leader, SIGKILL);
        while (waitpid(leader, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Members that outlived their leader in the grace go as well.
    (void)kill(-leader, SIGKILL);
    leader = 0;
    return status;
}

} // namespace childGroup
