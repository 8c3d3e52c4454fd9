#include "run.hpp"

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Past a file size limit a write then fails with EFBIG, and the run puts
    // the city back, instead of dying of SIGXFSZ with the map half written.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    return runTervan(argc, argv, stdout, currentCalendarTime);
}
