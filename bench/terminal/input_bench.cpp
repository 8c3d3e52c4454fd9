// What floods of input and a terminal that takes no output cost docview, in
// a pseudo-terminal (TERM=xterm-256color, 80 x 25):
//   - N unbound keys typed into the viewer as fast as it takes them, then
//     End: how long docview is busy after the last key was taken, and its
//     peak memory before and after;
//   - a 1 MB paste into the search field, then Esc and End: the time from
//     the first byte to End shown;
//   - SIGTERM while the terminal has stopped reading: the time to the end.
//
//   input_bench [MEGABYTES]   the flood's size, 20 unless given
#include "pty_session.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Into the viewer, from the title screen.
void startViewer(e2e::PtySession& run) {
    run.waitForText("Use our own viewer");
    run.send(e2e::keys::enter);
    run.waitForText("% Read");
    run.waitQuiet();
}

void flood(size_t megabytes) {
    e2e::PtySession run(DOCVIEW_PATH);
    startViewer(run);
    const long before = peakKilobytes(run.pid());
    const auto start = Clock::now();
    run.send(std::string(megabytes << 20, 'x')); // returns once docview has taken it all
    const double taken = secondsSince(start);
    const auto last = Clock::now();
    run.send(e2e::keys::end);
    const bool shown = run.waitForText("% Read 100", 600s);
    std::printf("%zu MB of keys in the viewer: taken in %.1f s, End shown %.3f s after the last "
                "key%s; peak memory %ld KB before, %ld KB after\n",
                megabytes, taken, secondsSince(last), shown ? "" : " (never)", before,
                peakKilobytes(run.pid()));
}

void paste() {
    e2e::PtySession run(DOCVIEW_PATH);
    startViewer(run);
    run.send(e2e::keys::f1);
    run.waitForText("search for");
    run.waitQuiet();
    const auto start = Clock::now();
    run.send(std::string(1 << 20, 'a'));
    run.send(e2e::keys::escape);
    run.send(e2e::keys::end);
    const bool shown = run.waitForText("% Read 100", 600s);
    std::printf("1 MB pasted into the search field, Esc, End: End shown after %.2f s%s\n",
                secondsSince(start), shown ? "" : " (never)");
}

void stalledTerminal() {
    e2e::PtySession run(DOCVIEW_PATH);
    startViewer(run);
    // Every resize is a new screen, far more than the terminal holds unread.
    for (int i = 0; i < 80; ++i) {
        run.resize(i % 2 == 0 ? 81 : 80, 25);
        std::this_thread::sleep_for(10ms);
    }
    const auto start = Clock::now();
    run.signal(SIGTERM);
    const bool ended = run.waitForExitUnread(10s);
    std::printf("SIGTERM while the terminal reads nothing: ended after %.3f s%s\n",
                secondsSince(start), ended ? "" : " (not within 10 s)");
}

} // namespace

int main(int argc, char** argv) {
    flood(argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20);
    paste();
    stalledTerminal();
}
