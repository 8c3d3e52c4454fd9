// The map rewrite of tervan alone, in memory: every feature on, as in
// "/F /R10 /I5 /W5", with the progress lines going to /dev/null.

#include "random.hpp"
#include "rewrite.hpp"
#include "settings.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

void rewriteWholeMap(benchmark::State& state) {
    std::vector<std::uint8_t> city(cityDataSize, 0xAA);
    RewriteSettings settings;
    settings.conversion = toForest;
    settings.baseTile = forestTile;
    settings.features = rubbleFeature | radioactiveFeature | waterFeature;
    settings.rubblePercent = 10;
    std::FILE* sink = std::fopen("/dev/null", "w");
    seedRandom(1);
    for (auto _ : state) {
        rewriteMap(city.data(), settings, sink, true);
        benchmark::DoNotOptimize(city.data());
    }
    static_cast<void>(std::fclose(sink));
}

} // namespace

BENCHMARK(rewriteWholeMap);
BENCHMARK_MAIN();
