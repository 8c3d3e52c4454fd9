// A command docview runs (a print job's) in a process group of its own, so
// that the terminal's Ctrl-C and Ctrl-Z do not reach it and its end is
// docview's decision: when docview ends by a signal, the group ends too.
#pragma once

#include <sys/types.h>

namespace childGroup {

// The leader of the running command's group (its process id is the group's
// id); 0 when none runs.
void started(pid_t leader);
pid_t running();

// Reaped by the caller: nothing is left to end.
void reaped();

// Ends the running group: SIGTERM to every member, SIGKILL to what is left
// after a short grace, and reaps the leader. Returns the leader's wait status
// (0 when none ran).
int stop();

} // namespace childGroup
