#include "platform/terminal/signals.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace terminal::signals {

namespace {

int wakePipe[2] = {-1, -1};
int wokenReads = -1;
volatile sig_atomic_t endingSignal = 0;
volatile sig_atomic_t suspendNoted = 0;
volatile sig_atomic_t continuedNoted = 0;
volatile sig_atomic_t resizeNoted = 0;

// Whose default action ends the process and which come from outside. The
// faults of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS, SIGABRT) cannot wait for the next poll and are left as they are.
constexpr int endingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2, SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGSTKFLT, SIGPWR};

void onSignal(int signalNumber) {
    const int savedErrno = errno;
    if (signalNumber == SIGTSTP)
        suspendNoted = 1;
    else if (signalNumber == SIGCONT)
        continuedNoted = 1;
    else if (signalNumber == SIGWINCH)
        resizeNoted = 1;
    else if (endingSignal == 0)
        endingSignal = signalNumber;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
    if (wokenReads >= 0)
        (void)fcntl(wokenReads, F_SETFL, O_NONBLOCK);
    errno = savedErrno;
}

void setAction(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // other blocking calls carry on
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

void install() {
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    for (int sig : endingSignals)
        setAction(sig, onSignal);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        setAction(sig, onSignal);
    setAction(SIGTSTP, onSignal);
    setAction(SIGCONT, onSignal);
    setAction(SIGWINCH, onSignal);
    setAction(SIGPIPE, SIG_IGN);
    setAction(SIGXFSZ, SIG_IGN);
}

int wakeDescriptor() {
    return wakePipe[0];
}

void wakeReadsOf(int fd) {
    wokenReads = fd;
}

ssize_t readUnlessNoted(char* bytes, size_t size) {
    for (;;) {
        if (anyNoted()) {
            errno = EINTR;
            return -1;
        }
        const ssize_t n = read(wokenReads, bytes, size);
        if (n >= 0 || errno != EAGAIN)
            return n;
        // A handler made it non-blocking: blocking again before looking at
        // what was noted, so that a signal noted after the look does the same.
        (void)fcntl(wokenReads, F_SETFL, 0);
    }
}

void clearWake() {
    char drain[64];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
}

bool anyNoted() {
    return endingSignal != 0 || suspendNoted != 0 || continuedNoted != 0 || resizeNoted != 0;
}

int endingNoted() {
    return endingSignal;
}

Noted take() {
    clearWake();
    Noted noted;
    noted.ending = endingSignal;
    noted.suspend = suspendNoted != 0;
    noted.continued = continuedNoted != 0;
    noted.resize = resizeNoted != 0;
    suspendNoted = 0;
    continuedNoted = 0;
    resizeNoted = 0;
    return noted;
}

void endBy(int signalNumber) {
    (void)std::signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    (void)sigprocmask(SIG_UNBLOCK, &only, nullptr);
    (void)raise(signalNumber);
    _exit(128 + signalNumber); // only if the signal is ignored by default
}

void stopHere() {
    (void)std::signal(SIGTSTP, SIG_DFL);
    (void)raise(SIGTSTP);
    setAction(SIGTSTP, onSignal);
    // The SIGCONT that resumed us is this stop's own: the caller takes the
    // terminal again already.
    continuedNoted = 0;
}

} // namespace terminal::signals
