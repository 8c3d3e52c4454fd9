// Holding off the signals that end a process while a file is replaced, so
// that a Ctrl-C or a kill never leaves a half-made file behind: docpack's
// store and cityview's image use it.
#pragma once

#include <csignal>

namespace io {

inline constexpr int endingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Blocks endingSignals for its lifetime; they act once it is gone.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before{};
};

} // namespace io
