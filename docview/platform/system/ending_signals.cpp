/*
 * The constructor saves the signal mask and the destructor restores it whole, so nested holds
 * release only at the outermost.
 */
#include "platform/system/ending_signals.hpp"

namespace io {

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : endingSignals) {
        sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &before);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

} // namespace io
