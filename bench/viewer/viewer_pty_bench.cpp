// docview next to less on the same document, as a user meets them: each in
// an 80 x 25 pseudo-terminal, TERM=xterm-256color, keys sent as a terminal
// sends them. less shows the document as docview's export writes it,
// converted to UTF-8, so that both draw the same glyphs. Measurements
// alternate between the programs key by key; each figure is a median. A
// third program that only reads each key and writes 60 bytes (key_floor)
// takes its turn too: the time and CPU no viewer can go under here. Then
// docview's heaviest moves on three terminal types, from every place in the
// document.
//
//   viewer_pty_bench

#include "key_response.hpp"
#include "platform/cp437.hpp"
#include "pty_session.hpp"
#include "scratch_dir.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int paneRows = 22;   // docview's document rows at 80 x 25
constexpr int lessRows = 24;   // less's, above its prompt line
constexpr int endRepeats = 15; // End and Home, each from the other end

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double total(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

std::string format(const char* pattern, double value) {
    char text[64];
    static_cast<void>(std::snprintf(text, sizeof text, pattern, value));
    return text;
}

// ---- The process, from /proc --------------------------------------------------

// Time on a CPU so far (user and system), from schedstat, in microseconds.
double cpuMicroseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    stat >> nanoseconds;
    return nanoseconds / 1000;
}

// A field of /proc/PID/status or smaps_rollup in kB ("VmHWM:").
long kilobytes(pid_t pid, const char* file, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string word;
    while (in >> word)
        if (word == field) {
            long value = 0;
            in >> value;
            return value;
        }
    return -1;
}

// ---- The two programs ------------------------------------------------------------

struct Viewer {
    std::string name;
    std::unique_ptr<e2e::PtySession> run;
    std::string line, page, end, home, search, leaveSearch, nothing;
};

e2e::SessionOptions lessOptions(const std::string& dir) {
    e2e::SessionOptions options;
    options.workingDirectory = dir;
    options.arguments = {"ASCII.UTF8"};
    options.environment = {
        {"LESS", ""}, {"LESSOPEN", ""}, {"LESSHISTFILE", "-"}, {"LC_ALL", "C.UTF-8"}};
    return options;
}

e2e::SessionOptions docviewOptions(const std::string& dir) {
    e2e::SessionOptions options;
    options.workingDirectory = dir;
    return options;
}

// Started and showing the document's first page.
Viewer startDocview(const std::string& dir) {
    Viewer v{"docview", std::make_unique<e2e::PtySession>(DOCVIEW_PATH, docviewOptions(dir)),
             "j",       " ",
             "G",       "g",
             "/",       "\x1b",
             "k"};
    v.run->waitForText("Use our own viewer");
    v.run->send(e2e::keys::enter);
    v.run->waitForText("% Read");
    v.run->waitQuiet();
    return v;
}

Viewer startLess(const std::string& dir) {
    // A backspace on the empty search prompt leaves it.
    Viewer v{"less", std::make_unique<e2e::PtySession>("/usr/bin/less", lessOptions(dir)),
             "j",    " ",
             "G",    "g",
             "/",    "\x7f",
             "k"};
    v.run->waitQuiet(300ms, 3000ms);
    return v;
}

// The time from starting the program to the last byte of its first frame.
double startupMs(const std::function<std::unique_ptr<e2e::PtySession>()>& start) {
    const auto began = Clock::now();
    std::unique_ptr<e2e::PtySession> run = start();
    auto last = began;
    size_t seen = 0;
    while (Clock::now() - (seen == 0 ? began : last) < (seen == 0 ? 3000ms : 30ms)) {
        run->waitQuiet(1ms, 1ms);
        if (run->output().size() != seen) {
            seen = run->output().size();
            last = Clock::now();
        }
    }
    return std::chrono::duration<double, std::milli>(last - began).count();
}

// Started and waiting for keys.
Viewer startFloor() {
    Viewer v{
        "floor", std::make_unique<e2e::PtySession>(FLOOR_PATH), "j", " ", "G", "g", "/", "\x1b",
        "k"};
    v.run->waitForText("ready");
    v.run->waitQuiet();
    return v;
}

// ---- Alternating ---------------------------------------------------------------

struct KeyFigures {
    std::vector<double> milliseconds, cpuMicroseconds, bytes;
};

// One key in one viewer: how long to quiet, its CPU, its bytes.
void press(Viewer& v, const std::string& key, KeyFigures& into) {
    const double cpuBefore = cpuMicroseconds(v.run->pid());
    const e2e::KeyResponse response = e2e::respond(*v.run, key, 20ms, 500ms);
    into.milliseconds.push_back(response.milliseconds);
    into.cpuMicroseconds.push_back(cpuMicroseconds(v.run->pid()) - cpuBefore);
    into.bytes.push_back(static_cast<double>(response.bytes));
}

struct Programs {
    Viewer docview, less, floor;
};

struct Figures {
    KeyFigures docview, less, floor;
};

// The key `times` times in each program, one after the other; `after` (not
// measured) follows each press.
Figures alternate(Programs& p, const std::string Viewer::*key, int times,
                  const std::string Viewer::*after = nullptr) {
    Figures figures;
    for (int i = 0; i < times; ++i)
        for (auto [v, into] :
             {std::pair{&p.docview, &figures.docview}, std::pair{&p.less, &figures.less},
              std::pair{&p.floor, &figures.floor}}) {
            press(*v, v->*key, *into);
            if (after != nullptr) {
                v->run->send(v->*after);
                v->run->waitQuiet(30ms, 1000ms);
            }
        }
    return figures;
}

// Moves both viewers to the top of the document.
void toTop(Programs& p) {
    for (const Viewer* v : {&p.docview, &p.less}) {
        v->run->send(v->home);
        v->run->waitQuiet(100ms, 2000ms);
    }
}

void row(const std::string& name, double docview, double less, const char* unit,
         const char* pattern = "%.2f") {
    std::printf("| %s | %s %s | %s %s | %.2f |\n", name.c_str(), format(pattern, docview).c_str(),
                unit, format(pattern, less).c_str(), unit, less > 0 ? docview / less : 0.0);
}

// ---- A 9600-baud line ------------------------------------------------------------

// Takes the program's output at 960 bytes a second (about a byte a
// millisecond) until `until`, or, without one, until none has come for a
// while; `last` becomes the time of the last byte.
void takeAt9600(e2e::PtySession& run, Clock::time_point& last,
                std::optional<Clock::time_point> until = std::nullopt) {
    constexpr double bytesPerMs = 0.96;
    double allowed = 0;
    auto tick = Clock::now();
    while (until ? Clock::now() < *until : Clock::now() - last < 500ms) {
        const auto now = Clock::now();
        allowed += bytesPerMs * std::chrono::duration<double, std::milli>(now - tick).count();
        allowed = std::min(allowed, 64.0);
        tick = now;
        const size_t got = run.readAtMost(static_cast<size_t>(allowed), 1ms);
        allowed -= static_cast<double>(got);
        if (got > 0)
            last = Clock::now();
    }
}

// From the top: twenty presses of the line key 33 ms apart, as a held key
// repeats; and five of the page key in one write.
struct SlowLine {
    std::vector<double> heldLineSeconds, pagesAtOnceSeconds;
};

void onSlowLine(Viewer& v, SlowLine& into) {
    auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    v.run->send(v.home);
    v.run->waitQuiet(200ms, 3000ms);
    auto began = Clock::now(), last = began;
    for (int i = 0; i < 20; ++i) {
        v.run->send(v.line);
        takeAt9600(*v.run, last, began + (i + 1) * 33ms);
    }
    takeAt9600(*v.run, last);
    into.heldLineSeconds.push_back(seconds(began, last));
    v.run->send(v.home);
    v.run->waitQuiet(200ms, 3000ms);
    began = last = Clock::now();
    v.run->send(v.page + v.page + v.page + v.page + v.page);
    takeAt9600(*v.run, last);
    into.pagesAtOnceSeconds.push_back(seconds(began, last));
}

// ---- docview's moves on other terminal types -------------------------------------

struct Extremes {
    size_t most = 0;
    void add(size_t bytes) { most = std::max(most, bytes); }
};

struct Heaviest {
    Extremes line, page, searchPage;
};

// PgDn presses from the top to the last page: docview moves a page, or to
// the last full page.
int docviewPageMoves(int lines) {
    int moves = 0;
    for (int top = 0; top + paneRows - 1 < lines - 1; ++moves)
        top = top + 2 * paneRows - 1 < lines - 1 ? top + paneRows : lines - paneRows;
    return moves;
}

Heaviest heaviestMoves(const std::string& dir, const char* term, int lines) {
    e2e::SessionOptions options = docviewOptions(dir);
    options.environment = {{"TERM", term}};
    e2e::PtySession run(DOCVIEW_PATH, options);
    run.waitForText("Use our own viewer");
    run.send(e2e::keys::enter);
    run.waitForText("% Read");
    run.waitQuiet();
    Heaviest h;
    for (const auto key : {e2e::keys::down, e2e::keys::up})
        for (int i = 0; i < lines - paneRows; ++i)
            h.line.add(e2e::respond(run, key).bytes);
    for (const auto key : {e2e::keys::pageDown, e2e::keys::pageUp})
        for (int i = 0; i < docviewPageMoves(lines); ++i)
            h.page.add(e2e::respond(run, key).bytes);
    run.send(e2e::keys::f1);
    run.waitForText("Enter text string to search for:");
    run.send("the");
    run.send(e2e::keys::enter);
    run.send(e2e::keys::enter);
    run.waitForText("SEARCH MODE");
    run.waitQuiet();
    for (;;) {
        const e2e::KeyResponse page = e2e::respond(run, " ");
        if (run.screenText().find("End of Search") != std::string::npos)
            break;
        h.searchPage.add(page.bytes);
    }
    return h;
}

// ---- The document ------------------------------------------------------------------

// ASCII.DOX, as docview's export writes it, and ASCII.UTF8, the same in
// UTF-8 with LF line ends for less; the number of lines.
int exportDocument(const std::string& dir) {
    e2e::PtySession run(DOCVIEW_PATH, docviewOptions(dir));
    run.waitForText("Create ASCII DoX");
    run.send(e2e::keys::down);
    run.send(e2e::keys::enter);
    run.waitForText("[ Press any key to continue ]");
    run.send("x");
    run.waitQuiet();
    run.send("x");
    run.waitForExit();
    std::ifstream in(dir + "/ASCII.DOX", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(dir + "/ASCII.UTF8", std::ios::binary);
    int lines = 0;
    for (const char byte : text) {
        if (byte == '\r')
            continue;
        lines += byte == '\n' ? 1 : 0;
        out << (byte == '\n' ? std::string("\n")
                             : cp437::utf8(cp437::toUnicode(static_cast<uint8_t>(byte))));
    }
    return lines;
}

} // namespace

int main() try {
    ScratchDir scratch;
    const std::string dir = scratch.path;
    const int lines = exportDocument(dir);

    std::vector<double> docviewStart, lessStart;
    for (int i = 0; i < 10; ++i) {
        docviewStart.push_back(startupMs(
            [&] { return std::make_unique<e2e::PtySession>(DOCVIEW_PATH, docviewOptions(dir)); }));
        lessStart.push_back(startupMs(
            [&] { return std::make_unique<e2e::PtySession>("/usr/bin/less", lessOptions(dir)); }));
    }

    Programs programs{startDocview(dir), startLess(dir), startFloor()};
    Viewer &docview = programs.docview, &less = programs.less;
    const int lineMoves = std::min(lines - paneRows, lines - lessRows);
    const Figures line = alternate(programs, &Viewer::line, lineMoves);
    toTop(programs);
    const Figures page = alternate(programs, &Viewer::page, std::max(1, lineMoves / lessRows));
    const Figures ends = alternate(programs, &Viewer::end, endRepeats, &Viewer::home);
    const Figures homes = alternate(programs, &Viewer::home, endRepeats, &Viewer::end);
    toTop(programs);
    const Figures nothing = alternate(programs, &Viewer::nothing, 50);
    const Figures search = alternate(programs, &Viewer::search, 20, &Viewer::leaveSearch);
    const long docviewPeak = kilobytes(docview.run->pid(), "status", "VmHWM:");
    const long lessPeak = kilobytes(less.run->pid(), "status", "VmHWM:");
    const long docviewPss = kilobytes(docview.run->pid(), "smaps_rollup", "Pss:");
    const long lessPss = kilobytes(less.run->pid(), "smaps_rollup", "Pss:");

    SlowLine docviewSlow, lessSlow;
    for (int i = 0; i < 3; ++i) {
        onSlowLine(docview, docviewSlow);
        onSlowLine(less, lessSlow);
    }

    std::printf("%d lines, 80 x 25, TERM=xterm-256color; docview and less alternating, "
                "medians\n\n",
                lines);
    std::printf("| at each key | docview | less | docview / less |\n|---|---|---|---|\n");
    row("line down (j), key to quiet", median(line.docview.milliseconds),
        median(line.less.milliseconds), "ms");
    row("page down (Space), key to quiet", median(page.docview.milliseconds),
        median(page.less.milliseconds), "ms");
    row("End (G), key to quiet", median(ends.docview.milliseconds), median(ends.less.milliseconds),
        "ms");
    row("Home (g), key to quiet", median(homes.docview.milliseconds),
        median(homes.less.milliseconds), "ms");
    row("open search (/), key to quiet", median(search.docview.milliseconds),
        median(search.less.milliseconds), "ms");
    row("CPU per line down", median(line.docview.cpuMicroseconds),
        median(line.less.cpuMicroseconds), "µs", "%.0f");
    row("CPU per page down", median(page.docview.cpuMicroseconds),
        median(page.less.cpuMicroseconds), "µs", "%.0f");
    row("CPU per key that changes nothing (k at the top)", median(nothing.docview.cpuMicroseconds),
        median(nothing.less.cpuMicroseconds), "µs", "%.0f");
    row("bytes per line down", median(line.docview.bytes), median(line.less.bytes), "", "%.0f");
    row("bytes, the whole document a line down at a time", total(line.docview.bytes),
        total(line.less.bytes), "", "%.0f");
    row("bytes per page down", median(page.docview.bytes), median(page.less.bytes), "", "%.0f");
    row("bytes per key that changes nothing", median(nothing.docview.bytes),
        median(nothing.less.bytes), "", "%.0f");
    row("start-up to first frame", median(docviewStart), median(lessStart), "ms");
    row("resident memory at the end (VmHWM)", static_cast<double>(docviewPeak),
        static_cast<double>(lessPeak), "kB", "%.0f");
    row("proportional set size at the end (Pss)", static_cast<double>(docviewPss),
        static_cast<double>(lessPss), "kB", "%.0f");
    row("9600 baud: 20 j held (33 ms apart), to the last byte", median(docviewSlow.heldLineSeconds),
        median(lessSlow.heldLineSeconds), "s");
    row("9600 baud: 5 Space in one write, to the last byte", median(docviewSlow.pagesAtOnceSeconds),
        median(lessSlow.pagesAtOnceSeconds), "s");

    std::printf("\n| the floor: key_floor in the same turns | key_floor | less | "
                "key_floor / less |\n|---|---|---|---|\n");
    row("line down, key to quiet", median(line.floor.milliseconds), median(line.less.milliseconds),
        "ms");
    row("page down, key to quiet", median(page.floor.milliseconds), median(page.less.milliseconds),
        "ms");
    row("End, key to quiet", median(ends.floor.milliseconds), median(ends.less.milliseconds), "ms");
    row("Home, key to quiet", median(homes.floor.milliseconds), median(homes.less.milliseconds),
        "ms");
    row("open search, key to quiet", median(search.floor.milliseconds),
        median(search.less.milliseconds), "ms");
    row("CPU per line down", median(line.floor.cpuMicroseconds), median(line.less.cpuMicroseconds),
        "µs", "%.0f");

    std::printf("\n| docview, most bytes of a move | xterm-256color | linux | screen-256color |\n"
                "|---|---|---|---|\n");
    const Heaviest xterm = heaviestMoves(dir, "xterm-256color", lines);
    const Heaviest linuxConsole = heaviestMoves(dir, "linux", lines);
    const Heaviest screen = heaviestMoves(dir, "screen-256color", lines);
    std::printf("| one line down or up | %zu | %zu | %zu |\n", xterm.line.most,
                linuxConsole.line.most, screen.line.most);
    std::printf("| one page down or up | %zu | %zu | %zu |\n", xterm.page.most,
                linuxConsole.page.most, screen.page.most);
    std::printf("| one search page | %zu | %zu | %zu |\n", xterm.searchPage.most,
                linuxConsole.searchPage.most, screen.searchPage.most);
    return 0;
} catch (const std::exception& failure) {
    static_cast<void>(std::fprintf(stderr, "viewer_pty_bench: %s\n", failure.what()));
    return 1;
}
