// Time to decode each image into the screen buffer, and the allocations a
// decode makes.

#include "allocation_count.hpp"
#include "images/crunched_screen.hpp"
#include "images/images.hpp"
#include "platform/virtual_platform.hpp"

#include <benchmark/benchmark.h>

namespace {

void decodeImage(benchmark::State& state, const uint8_t* image, uint16_t length) {
    virtualPlatform::reset();
    uint8_t* screen = platform::screenBuffer();
    // One decode outside the timed loop is counted alone, so the figure is per decode however many
    // iterations run, and the benchmark library's own allocations stay out of it.
    const long allocationsBefore = allocationCount();
    decodeCrunchedScreen(image, screen, length);
    const long allocationsOfOneDecode = allocationCount() - allocationsBefore;
    for (auto _ : state) {
        decodeCrunchedScreen(image, screen, length);
        // Each pass overwrites the same buffer; this and the clobber make the compiler treat the
        // written bytes as read, so no decode's stores can be dropped.
        benchmark::DoNotOptimize(screen);
        benchmark::ClobberMemory();
    }
    state.counters["image_bytes"] = length;
    state.counters["allocations"] = double(allocationsOfOneDecode);
    // Throughput is in bytes of the image passed in, not screen bytes written.
    state.SetBytesProcessed(int64_t(state.iterations()) * length);
}

void titleScreenDecode(benchmark::State& state) {
    decodeImage(state, titleScreen, titleScreenLength);
}
void closingScreenDecode(benchmark::State& state) {
    decodeImage(state, closingScreen, closingScreenLength);
}

} // namespace

BENCHMARK(titleScreenDecode);
BENCHMARK(closingScreenDecode);
BENCHMARK_MAIN();
