// What reaches the terminal when the viewer moves, how soon it is done, and
// what waiting costs, for docview and for less on the exported ASCII.DOX, both
// in an 80 x 25 pseudo-terminal with TERM=xterm-256color.
//
//   viewer_pty_bench [docview] [less]

#include "pty_session.hpp"
#include "scratch_dir.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int repeats = 5;

struct Move {
    const char* name;
    std::string_view bytes;
    std::string_view setup; // sent and settled before each measured press
};

struct Figures {
    size_t minBytes = SIZE_MAX, maxBytes = 0;
    std::vector<double> quietMs;
};

// Sends the key, then reads until no output has come for 100 ms. The time is
// from the key to the last byte of output.
void measure(e2e::PtySession& run, const Move& move, Figures& figures) {
    run.send(move.setup);
    run.waitQuiet(200ms, 3000ms);
    const size_t before = run.output().size();
    const auto sent = Clock::now();
    run.send(move.bytes);
    auto last = sent;
    size_t seen = before;
    while (Clock::now() - last < 100ms && Clock::now() - sent < 3s) {
        run.waitQuiet(1ms, 1ms);
        if (run.output().size() != seen) {
            seen = run.output().size();
            last = Clock::now();
        }
    }
    const size_t bytes = seen - before;
    figures.minBytes = std::min(figures.minBytes, bytes);
    figures.maxBytes = std::max(figures.maxBytes, bytes);
    figures.quietMs.push_back(std::chrono::duration<double, std::milli>(last - sent).count());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time (user + system) of the process so far, in milliseconds.
double cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // After the name: state is field 3, utime field 14, stime field 15.
    if (fields.size() < 13)
        return -1;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void report(const char* program, const std::vector<Move>& moves, e2e::PtySession& run) {
    for (const Move& move : moves) {
        Figures figures;
        for (int i = 0; i < repeats; ++i)
            measure(run, move, figures);
        std::printf("%-8s %-5s bytes %5zu..%-5zu  to quiet %6.2f ms (median of %d)\n", program,
                    move.name, figures.minBytes, figures.maxBytes, median(figures.quietMs),
                    repeats);
    }
    run.waitQuiet(200ms, 3000ms);
    const double cpuBefore = cpuMs(run.pid());
    const size_t bytesBefore = run.output().size();
    run.waitQuiet(3000ms, 3000ms);
    std::printf("%-8s wait  3 s: CPU %.0f ms, %zu bytes written\n", program,
                cpuMs(run.pid()) - cpuBefore, run.output().size() - bytesBefore);
}

// From the top, a search for a word on every page: each Space shows the next
// page with its matches marked.
void benchSearchPages(e2e::PtySession& run) {
    run.send(e2e::keys::home);
    run.send(e2e::keys::f1);
    run.waitForText("Enter text string to search for:");
    run.send("the");
    run.send(e2e::keys::enter);
    run.send(e2e::keys::enter);
    run.waitForText("SEARCH MODE");
    Figures figures;
    for (int i = 0; i < repeats; ++i)
        measure(run, {"Space", " ", ""}, figures);
    std::printf("docview  search page  bytes %5zu..%-5zu  to quiet %6.2f ms (median of %d)\n",
                figures.minBytes, figures.maxBytes, median(figures.quietMs), repeats);
    run.send(e2e::keys::escape);
    run.waitForText("% Read");
}

// Down and Up are measured from line 22 on, PgDn and End from the top, Home
// from the end: every measured press moves the view.
void benchDocview(const std::string& docview, const std::string& dir) {
    e2e::SessionOptions options;
    options.workingDirectory = dir;
    const auto started = Clock::now();
    e2e::PtySession run(docview, options);
    run.waitForText("Use our own viewer");
    std::printf("docview  start-up to first frame %.1f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    run.send(e2e::keys::enter);
    run.waitForText("% Read");
    run.send(e2e::keys::pageDown);
    run.waitQuiet();
    std::printf("docview  mouse reporting mode %d (3: any motion)\n", run.mouseMode());
    report("docview",
           {{"Down", e2e::keys::down, ""},
            {"Up", e2e::keys::up, ""},
            {"PgDn", e2e::keys::pageDown, e2e::keys::home},
            {"End", e2e::keys::end, e2e::keys::home},
            {"Home", e2e::keys::home, e2e::keys::end}},
           run);
    benchSearchPages(run);
    run.send(e2e::keys::escape);
    run.send("x");
    run.waitForExit();
}

// less takes its own keys for the same moves: j, k, space (a page), G.
void benchLess(const std::string& dir) {
    e2e::SessionOptions options;
    options.workingDirectory = dir;
    options.arguments = {"ASCII.DOX"};
    options.environment = {{"LESS", ""}, {"LESSOPEN", ""}, {"LESSHISTFILE", "-"}};
    e2e::PtySession run("/usr/bin/less", options);
    run.waitQuiet(300ms, 3000ms);
    // The box-drawing bytes of the title make less ask first.
    if (run.screenText().find("binary file") != std::string::npos)
        run.send("y");
    run.waitQuiet(300ms, 3000ms);
    run.send(" ");
    report("less",
           {{"Down", "j", ""},
            {"Up", "k", ""},
            {"PgDn", " ", "g"},
            {"End", "G", "g"},
            {"Home", "g", "G"}},
           run);
    run.send("q");
    run.waitForExit();
}

// ASCII.DOX, as docview's export writes it.
void exportDocument(const std::string& docview, const std::string& dir) {
    e2e::SessionOptions options;
    options.workingDirectory = dir;
    e2e::PtySession run(docview, options);
    run.waitForText("Create ASCII DoX");
    run.send(e2e::keys::down);
    run.send(e2e::keys::enter);
    run.waitForText("[ Press any key to continue ]");
    run.send("x");
    run.waitQuiet();
    run.send("x");
    run.waitForExit();
}

} // namespace

int main(int argc, char** argv) {
    bool docview = argc < 2, less = argc < 2;
    for (int i = 1; i < argc; ++i) {
        docview = docview || std::string(argv[i]) == "docview";
        less = less || std::string(argv[i]) == "less";
    }
    const ScratchDir scratch;
    const std::string dir = scratch.path.string();
    if (docview)
        benchDocview(DOCVIEW_PATH, dir);
    if (less) {
        exportDocument(DOCVIEW_PATH, dir);
        benchLess(dir);
    }
    return 0;
}
