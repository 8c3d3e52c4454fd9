// The viewer's drawing and search on the virtual platform: a whole page, a
// one-line scroll, and a search that walks every page of the document.

#include "viewer_setup.hpp"

#include "document/document.hpp"
#include "input/keys.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/text_window.hpp"
#include "viewer/viewer.hpp"

#include <benchmark/benchmark.h>

namespace {

// The viewer's state with its first page drawn.
ViewerState startViewer() {
    setUpViewer();
    ViewerState viewer;
    drawPage(viewer.windows.pane, viewer.topLine);
    return viewer;
}

void drawWholePage(benchmark::State& state) {
    ViewerState viewer = startViewer();
    for (auto _ : state) {
        drawPage(viewer.windows.pane, 0);
        benchmark::ClobberMemory();
    }
}

void scrollOneLine(benchmark::State& state) {
    ViewerState viewer = startViewer();
    for (auto _ : state) {
        if (lastLineOfPage(viewer.topLine) == lastLine) {
            state.PauseTiming();
            viewer.topLine = 0;
            drawPage(viewer.windows.pane, viewer.topLine);
            state.ResumeTiming();
        }
        ++viewer.topLine;
        scrollPageDown(viewer.windows.pane, viewer.topLine);
        benchmark::ClobberMemory();
    }
}

// A text found nowhere: the search looks at every page, then shows its end
// notice until a key.
void searchWholeDocument(benchmark::State& state) {
    ViewerState viewer = startViewer();
    SearchState search;
    for (auto _ : state) {
        state.PauseTiming();
        virtualPlatform::pushText("xyzzy");
        virtualPlatform::pushKey(Key::enter); // the text
        virtualPlatform::pushKey(Key::enter); // the case question
        virtualPlatform::pushKey(Key::esc);   // the end notice
        state.ResumeTiming();
        viewer.topLine = runSearch(search, viewer.windows, 0, Direction::forward).value_or(0);
        if (virtualPlatform::keysLeft() != 0 || virtualPlatform::bells() == 0) {
            state.SkipWithError("the search did not run to its end notice");
            break;
        }
    }
}

} // namespace

BENCHMARK(drawWholePage);
BENCHMARK(scrollOneLine);
BENCHMARK(searchWholeDocument);
BENCHMARK_MAIN();
