// What the program does for one key, on xterm-256color, without the
// terminal: the viewer's move and its status bar's "% Read" on the virtual
// platform, then the frame from what the terminal shows to the new cells.
// A line down and a page down, from every place in the document; a line
// down also as it comes after a wait, with the caches taken by others.

#include "described_terminal.hpp"
#include "platform/terminal/frame.hpp"
#include "viewer_setup.hpp"

#include "document/document.hpp"
#include "platform/platform.hpp"
#include "platform/virtual_platform.hpp"
#include "viewer/viewer.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// "% Read" for a page from this line, as the viewer shows it.
double percentRead(int16_t top) {
    return lastLine == 0 ? 100.0 : lastLineOfPage(top) * 100.0 / lastLine;
}

struct Program {
    terminal::Controls controls = terminal::describedTerminal("xterm-256color");
    ViewerState viewer;
    terminal::Shown shown;

    // The screen as the viewer first shows it, on the terminal.
    void toTheTop() {
        viewer.topLine = 0;
        drawPage(viewer.windows.pane, viewer.topLine);
        showReadPercent(viewer.windows.statusBar, percentRead(viewer.topLine));
        shown = show().shown;
    }

    terminal::Frame show() const {
        return terminal::composeFrame(shown, {platform::screenBuffer(), 1, 1, false}, controls);
    }
};

// Most of what a key touches has left the processor's caches while the
// reader waited for it: other programs ran meanwhile. Twice the largest
// cache there is here.
void runOthersMeanwhile() {
    static std::vector<uint8_t> others(64 << 20);
    for (size_t i = 0; i < others.size(); i += 64)
        ++others[i];
    benchmark::DoNotOptimize(others.data());
}

// Each key's move, then its frame; the frame's bytes, as a counter.
template <typename Move> void keys(benchmark::State& state, Move move, bool afterIdle = false) {
    setUpViewer();
    Program program;
    program.viewer.windows.statusBar.open(Saving::none);
    program.toTheTop();
    size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        if (lastLineOfPage(program.viewer.topLine) == lastLine) {
            state.PauseTiming();
            program.toTheTop();
            state.ResumeTiming();
        }
        if (afterIdle) {
            state.PauseTiming();
            runOthersMeanwhile();
            state.ResumeTiming();
        }
        move(program.viewer);
        showReadPercent(program.viewer.windows.statusBar, percentRead(program.viewer.topLine));
        terminal::Frame frame = program.show();
        bytes += frame.bytes.size();
        ++frames;
        program.shown = std::move(frame.shown);
    }
    state.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(frames);
}

void moveALineDown(ViewerState& viewer) {
    ++viewer.topLine;
    scrollPageDown(viewer.windows.pane, viewer.topLine);
}

void lineDown(benchmark::State& state) {
    keys(state, moveALineDown);
}

void lineDownAfterIdle(benchmark::State& state) {
    keys(state, moveALineDown, true);
}

void pageDown(benchmark::State& state) {
    keys(state, [](ViewerState& viewer) {
        viewer.topLine = nextPageStart(viewer.topLine);
        drawPage(viewer.windows.pane, viewer.topLine);
    });
}

} // namespace

BENCHMARK(lineDown);
BENCHMARK(lineDownAfterIdle)->Iterations(1000);
BENCHMARK(pageDown);
BENCHMARK_MAIN();
