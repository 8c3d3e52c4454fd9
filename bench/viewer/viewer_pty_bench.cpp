// What reaches the terminal when the viewer moves, how soon it is done, and
// what waiting costs, for docview and for less on the exported ASCII.DOX, in
// an 80 x 25 pseudo-terminal. Every line and page move is measured at every
// place in the document. Prints the README's tables: docview next to less
// on TERM=xterm-256color, then docview's heaviest moves on three terminal
// types.
//
//   viewer_pty_bench

#include "key_response.hpp"
#include "pty_session.hpp"
#include "scratch_dir.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int paneRows = 22;  // docview's document rows
constexpr int lessRows = 24;  // less's, above its prompt line
constexpr int endRepeats = 5; // End and Home, each from the other end

struct Figures {
    size_t minBytes = SIZE_MAX, maxBytes = 0;
    std::vector<double> milliseconds;

    void add(const e2e::KeyResponse& response) {
        minBytes = std::min(minBytes, response.bytes);
        maxBytes = std::max(maxBytes, response.bytes);
        milliseconds.push_back(response.milliseconds);
    }
    std::string bytes() const {
        return minBytes == maxBytes ? std::to_string(minBytes)
                                    : std::to_string(minBytes) + "–" + std::to_string(maxBytes);
    }
    double medianMs() const {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

std::string format(const char* pattern, double value) {
    char text[64];
    static_cast<void>(std::snprintf(text, sizeof text, pattern, value));
    return text;
}

// "27–101 bytes, 0.4 ms"
std::string cell(const Figures& f) {
    return f.bytes() + " bytes, " + format("%.1f ms", f.medianMs());
}

// "1022 / 750 bytes, 0.5 / 0.6 ms"
std::string cellPair(const Figures& a, const Figures& b) {
    return a.bytes() + " / " + b.bytes() + " bytes, " + format("%.1f", a.medianMs()) + " / " +
           format("%.1f ms", b.medianMs());
}

// The moves of one viewer, by its own keys.
struct Keys {
    std::string_view down, up, pageDown, pageUp, end, home;
};

struct Measured {
    Figures down, up, pageDown, pageUp, end, home, searchPage;
    double cpuWaitingMs = 0;
    size_t bytesWaiting = 0;
    double startupMs = 0;
};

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

// From the top: a line down to the end, a line up to the top, a page down
// to the end and a page up to the top, then End and Home from the other end.
void walk(e2e::PtySession& run, const Keys& keys, int lineMoves, int pageMoves, Measured& m) {
    for (int i = 0; i < lineMoves; ++i)
        m.down.add(e2e::respond(run, keys.down));
    for (int i = 0; i < lineMoves; ++i)
        m.up.add(e2e::respond(run, keys.up));
    for (int i = 0; i < pageMoves; ++i)
        m.pageDown.add(e2e::respond(run, keys.pageDown));
    for (int i = 0; i < pageMoves; ++i)
        m.pageUp.add(e2e::respond(run, keys.pageUp));
    for (int i = 0; i < endRepeats; ++i) {
        m.end.add(e2e::respond(run, keys.end));
        m.home.add(e2e::respond(run, keys.home));
    }
}

void measureWaiting(e2e::PtySession& run, Measured& m) {
    run.waitQuiet(200ms, 3000ms);
    const double cpuBefore = cpuMs(run.pid());
    const size_t bytesBefore = run.output().size();
    run.waitQuiet(3000ms, 3000ms);
    m.cpuWaitingMs = cpuMs(run.pid()) - cpuBefore;
    m.bytesWaiting = run.output().size() - bytesBefore;
}

// PgDn presses from the top to the last page: docview moves a page, or to
// the last full page.
int docviewPageMoves(int lines) {
    int moves = 0;
    for (int top = 0; top + paneRows - 1 < lines - 1; ++moves)
        top = top + 2 * paneRows - 1 < lines - 1 ? top + paneRows : lines - paneRows;
    return moves;
}

// From the top, a search for a word on every page: each Space shows the
// next page with its matches marked, until the notice of the search's end.
void measureSearchPages(e2e::PtySession& run, Measured& m) {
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
        m.searchPage.add(page);
    }
    run.waitForText("% Read");
}

Measured benchDocview(const std::string& dir, const char* term, int lines) {
    e2e::SessionOptions options;
    options.workingDirectory = dir;
    options.environment = {{"TERM", term}};
    Measured m;
    const auto started = Clock::now();
    e2e::PtySession run(DOCVIEW_PATH, options);
    run.waitForText("Use our own viewer");
    m.startupMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    run.send(e2e::keys::enter);
    run.waitForText("% Read");
    run.waitQuiet();
    walk(run,
         {e2e::keys::down, e2e::keys::up, e2e::keys::pageDown, e2e::keys::pageUp, e2e::keys::end,
          e2e::keys::home},
         lines - paneRows, docviewPageMoves(lines), m);
    measureSearchPages(run, m);
    measureWaiting(run, m);
    run.send(e2e::keys::escape);
    run.send("x");
    run.waitForExit();
    return m;
}

// less takes its own keys for the same moves: j, k, space, b, G, g.
Measured benchLess(const std::string& dir, int lines) {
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
    Measured m;
    const int lineMoves = lines - lessRows;
    walk(run, {"j", "k", " ", "b", "G", "g"}, lineMoves, (lineMoves + lessRows - 1) / lessRows, m);
    measureWaiting(run, m);
    run.send("q");
    run.waitForExit();
    return m;
}

// ASCII.DOX, as docview's export writes it; its number of lines.
int exportDocument(const std::string& dir) {
    e2e::SessionOptions options;
    options.workingDirectory = dir;
    e2e::PtySession run(DOCVIEW_PATH, options);
    run.waitForText("Create ASCII DoX");
    run.send(e2e::keys::down);
    run.send(e2e::keys::enter);
    run.waitForText("[ Press any key to continue ]");
    run.send("x");
    run.waitQuiet();
    run.send("x");
    run.waitForExit();
    std::ifstream text(dir + "/ASCII.DOX", std::ios::binary);
    return static_cast<int>(
        std::count(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>(), '\n'));
}

void row(const std::string& name, const std::string& docview, const std::string& less) {
    std::printf("| %s | %s | %s |\n", name.c_str(), docview.c_str(), less.c_str());
}

} // namespace

int main() try {
    ScratchDir scratch;
    const std::string dir = scratch.path;
    const int lines = exportDocument(dir);
    const Measured xterm = benchDocview(dir, "xterm-256color", lines);
    const Measured less = benchLess(dir, lines);
    std::printf("%d lines, 80 x 25, TERM=xterm-256color; each move at every place in the "
                "document\n\n",
                lines);
    std::printf("| benchmark | docview | less on ASCII.DOX |\n|---|---|---|\n");
    row("one line down", cell(xterm.down), cell(less.down));
    row("one line up", cell(xterm.up), cell(less.up));
    row("one page down", cell(xterm.pageDown), cell(less.pageDown));
    row("one page up", cell(xterm.pageUp), cell(less.pageUp));
    row("End / Home", cellPair(xterm.end, xterm.home), cellPair(less.end, less.home));
    row("one search page (Space)", cell(xterm.searchPage), "");
    auto waiting = [](const Measured& m) {
        return format("%.0f ms CPU, ", m.cpuWaitingMs) + std::to_string(m.bytesWaiting) + " bytes";
    };
    row("3 s waiting for a key", waiting(xterm), waiting(less));
    row("start-up to first frame", format("%.1f ms", xterm.startupMs), "");

    const Measured linuxConsole = benchDocview(dir, "linux", lines);
    const Measured screen = benchDocview(dir, "screen-256color", lines);
    std::printf("\n| docview, most bytes of a move | xterm-256color | linux | screen-256color |\n"
                "|---|---|---|---|\n");
    auto most = [](const Figures& a, const Figures& b) {
        return std::to_string(std::max(a.maxBytes, b.maxBytes));
    };
    std::printf("| one line down or up | %s | %s | %s |\n", most(xterm.down, xterm.up).c_str(),
                most(linuxConsole.down, linuxConsole.up).c_str(),
                most(screen.down, screen.up).c_str());
    std::printf("| one page down or up | %s | %s | %s |\n",
                most(xterm.pageDown, xterm.pageUp).c_str(),
                most(linuxConsole.pageDown, linuxConsole.pageUp).c_str(),
                most(screen.pageDown, screen.pageUp).c_str());
    std::printf("| one search page | %zu | %zu | %zu |\n", xterm.searchPage.maxBytes,
                linuxConsole.searchPage.maxBytes, screen.searchPage.maxBytes);
    return 0;
} catch (const std::exception& failure) {
    static_cast<void>(std::fprintf(stderr, "viewer_pty_bench: %s\n", failure.what()));
    return 1;
}
