// The viewer's drawing and search on the virtual platform: a whole page, a
// one-line scroll, and a search that walks every page of the document.

#include "viewer_setup.hpp"

#include "document/document.hpp"
#include "input/keys.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/text_window.hpp"
#include "viewer/program.hpp"
#include "viewer/search.hpp"
#include "viewer/viewer.hpp"

#include <benchmark/benchmark.h>

namespace {

void startViewer() {
    setUpViewer();
    topLine = 0;
    drawPage(topLine);
}

void drawWholePage(benchmark::State& state) {
    startViewer();
    for (auto _ : state) {
        drawPage(0);
        benchmark::ClobberMemory();
    }
}

void scrollOneLine(benchmark::State& state) {
    startViewer();
    for (auto _ : state) {
        if (topLine + pageRows - 1 == lastLine) {
            state.PauseTiming();
            topLine = 0;
            drawPage(topLine);
            state.ResumeTiming();
        }
        scrollLineDown();
        benchmark::ClobberMemory();
    }
}

// A text found nowhere: the search looks at every page, then shows its end
// notice (the virtual clock makes the notice's wait free).
void searchWholeDocument(benchmark::State& state) {
    startViewer();
    resetSearch();
    for (auto _ : state) {
        state.PauseTiming();
        topLine = 0;
        virtualPlatform::pushText("xyzzy");
        virtualPlatform::pushKeyCode(key::enter); // the text
        virtualPlatform::pushKeyCode(key::enter); // the case question
        state.ResumeTiming();
        runSearch();
        if (virtualPlatform::charsLeft() != 0 || virtualPlatform::elapsedMilliseconds() == 0) {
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
