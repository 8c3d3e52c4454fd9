// Bytes to the terminal through a descriptor of docview's own, written
// without blocking. A terminal that takes nothing (XOFF, a stalled ssh, a
// stopped tmux client) holds a write only until a signal that ends docview
// is noted, or, once docview is ending, until a short deadline.
#pragma once

#include <chrono>
#include <string_view>

namespace terminal::output {

// Opens the descriptor on the terminal of standard output; where it cannot,
// standard output is written as it is.
void open();

// Writes all the bytes, unless an ending signal or the deadline cuts the
// write short; the rest is then dropped.
void write(std::string_view bytes);

// Whether a write has failed: the terminal has gone.
bool failed();

// Whether the last write was cut short.
bool cutShort();

// From now on a write waits for the terminal at most this long from now
// and is no longer cut short by an ending signal: the restore on the way out.
void endWithin(std::chrono::milliseconds limit);

} // namespace terminal::output
