// Signals of the terminal session. The handlers only note the signal and
// wake the wait: a poll through a self-pipe, a blocking read by making its
// descriptor non-blocking. Restoring, suspending and repainting happen in
// the normal flow, at the next wait.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace terminal::signals {

// Catches every signal sent from outside whose default action ends the
// process (Ctrl-C, Ctrl-\, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, ...), Ctrl-Z
// (suspend), SIGCONT (continued after a stop from outside) and window size
// changes. SIGPIPE and SIGXFSZ are ignored, so that a write to a closed pipe
// or past the file size limit fails with EPIPE or EFBIG and its caller
// reports it. Installed before the terminal is set up, so that the curses
// library keeps its own handlers out.
void install();

// Becomes readable when a signal has been noted.
int wakeDescriptor();

// Reads of this descriptor by readUnlessNoted wake when a signal is noted:
// the handler makes it non-blocking. It must be an open file description
// of docview's own, opened blocking, as its flags are shared with every
// program that holds it.
void wakeReadsOf(int fd);

// A blocking read of that descriptor that returns -1 with EINTR once a
// signal is noted, also one noted just before the read began.
ssize_t readUnlessNoted(char* bytes, size_t size);

struct Noted {
    int ending = 0; // the ending signal, 0 if none
    bool suspend = false;
    bool continued = false;
    bool resize = false;
};

// What was noted since the last call.
Noted take();

// Whether anything is noted that take() has not returned yet.
bool anyNoted();

// The ending signal noted, 0 if none; it stays noted.
int endingNoted();

// Empties the self-pipe and leaves what was noted for take(), for a wait
// that only cares about ending signals. The waits of the normal flow look
// at anyNoted() before they sleep.
void clearWake();

// Ends the process by this signal, as if it had not been caught.
[[noreturn]] void endBy(int signalNumber);

// Stops the process as Ctrl-Z does and returns when it is continued.
void stopHere();

} // namespace terminal::signals
