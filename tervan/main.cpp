#include "run.hpp"

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Past a file size limit a write then fails with EFBIG, and the run puts
    // the city back, instead of dying of SIGXFSZ with the map half written.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    const int status = runTervan(argc, argv, stdout, currentCalendarTime);
    // Output that never arrived (a full disk, a closed pipe) is a failure
    // too; it can only be told on standard error.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        static_cast<void>(std::fputs("TERVAN: couldn't write to standard output.\n", stderr));
        return status == 0 ? 1 : status;
    }
    return status;
}
