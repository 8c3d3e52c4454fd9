// What the terminal backend costs while nothing happens: the bytes sent for
// a repaint of an unchanged screen (goal 0) and the CPU time over 3 s of
// waiting for a key (goal 0.00 s), for docview and for the probe program.
//
//   terminal_bench            measures every program it was built with
#include "pty_session.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// User plus system CPU time of a process so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoll(field);
        if (i == 15)
            system = std::stoll(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double cpuWhileWaiting(e2e::PtySession& run) {
    const double before = cpuSeconds(run.pid());
    run.waitQuiet(3000ms, 3000ms);
    return cpuSeconds(run.pid()) - before;
}

size_t bytesAfterKey(e2e::PtySession& run, std::string_view key) {
    const size_t before = run.output().size();
    run.send(key);
    run.waitQuiet(300ms);
    return run.output().size() - before;
}

// ignoredKey: one the program reads and ignores, so that it shows the
// screen again with nothing changed; changingKey: one that changes a few
// cells, to show what a small update costs.
void measure(const char* name, const std::string& path, std::vector<std::string> arguments,
             std::string_view firstKeys, std::string_view ignoredKey,
             std::string_view changingKey) {
    e2e::PtySession run(path, {.arguments = std::move(arguments)});
    run.waitQuiet(300ms);
    run.send(firstKeys);
    run.waitQuiet(300ms);
    std::printf("%-22s start-up %5zu bytes", name, run.output().size());
    if (!ignoredKey.empty())
        std::printf(", unchanged repaint %zu bytes", bytesAfterKey(run, ignoredKey));
    std::printf(", small change %3zu bytes", bytesAfterKey(run, changingKey));
    std::printf(", CPU over 3 s waiting %.2f s\n", cpuWhileWaiting(run));
}

} // namespace

int main() {
    // The title screen reads keys through a filter: 'z' is read and ignored;
    // Down moves the menu bar.
    measure("docview (title screen)", DOCVIEW_PATH, {}, "", "z", e2e::keys::down);
    // In the viewer on the first page, Up changes nothing and Down scrolls.
    measure("docview (viewer)", DOCVIEW_PATH, {}, e2e::keys::enter, e2e::keys::up, e2e::keys::down);
    // The probe echoes every key, so it has no key to ignore.
    measure("probe (key read)", PROBE_PATH, {}, "", "", "x");
    measure("probe (input poll)", PROBE_PATH, {"poll"}, "", "", "x");
}
