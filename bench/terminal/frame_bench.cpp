// Composing the terminal's frames for the viewer's moves on xterm-256color:
// a one-line scroll and a new page, between screens the viewer draws on the
// virtual platform.

#include "described_terminal.hpp"
#include "frame.hpp"
#include "viewer_setup.hpp"

#include "document/document.hpp"
#include "platform/platform.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/text_window.hpp"
#include "viewer/viewer.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using Screen = std::array<uint8_t, platform::screenColumns * platform::pcScreenRows * 2>;

// The viewer's screen with each of these lines at the top of the pane.
std::vector<Screen> viewerScreens(int16_t step) {
    setUpViewer();
    ViewerState viewer;
    std::vector<Screen> screens;
    for (int16_t top = 0; lastLineOfPage(top) <= lastLine; top = static_cast<int16_t>(top + step)) {
        drawPage(viewer.windows.pane, top);
        Screen screen{};
        std::copy_n(platform::screenBuffer(), screen.size(), screen.begin());
        screens.push_back(screen);
    }
    return screens;
}

// Each frame from the one before; every byte of them, as a counter.
void composeFrames(benchmark::State& state, int16_t step) {
    const terminal::Controls controls = terminal::describedTerminal("xterm-256color");
    const std::vector<Screen> screens = viewerScreens(step);
    terminal::Shown shown =
        terminal::composeFrame({}, {screens[0].data(), 1, 1, false}, controls).shown;
    size_t next = 1, bytes = 0, frames = 0;
    for (auto _ : state) {
        terminal::Frame frame =
            terminal::composeFrame(shown, {screens[next].data(), 1, 1, false}, controls);
        bytes += frame.bytes.size();
        ++frames;
        shown = frame.shown;
        next = (next + 1) % screens.size();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}

void composeLineScroll(benchmark::State& state) {
    composeFrames(state, 1);
}

void composeNewPage(benchmark::State& state) {
    composeFrames(state, pageRows());
}

} // namespace

BENCHMARK(composeLineScroll);
BENCHMARK(composeNewPage);
BENCHMARK_MAIN();
