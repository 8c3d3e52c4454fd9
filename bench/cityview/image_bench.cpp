// cityview's image of a whole map, in memory up to the file: a forest with
// rubble, radioactive cells and water scattered as "tervan /F /R10 /I5 /W5"
// leaves it, as a PNG and as an SVG.

#include "image_form.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

Picture rewrittenCity() {
    Picture picture{mapColumns, mapRows, {}};
    std::mt19937 random(1);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int cell = 0; cell < mapColumns * mapRows; ++cell) {
        const int draw = percent(random);
        const Terrain terrain = draw < 10   ? Terrain::rubble
                                : draw < 15 ? Terrain::water
                                : draw < 20 ? Terrain::radioactive
                                            : Terrain::forest;
        picture.cells.push_back({terrain, false});
    }
    return picture;
}

void writeWholeImage(benchmark::State& state, const char* name) {
    const Picture picture = rewrittenCity();
    char folder[] = "/tmp/cityview-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no folder under /tmp");
        return;
    }
    const std::string path = std::string(folder) + "/" + name;
    std::string error;
    for (auto _ : state) {
        if (!writeImage(picture, {"DUNE", "dune.cty", ""}, path, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    static_cast<void>(std::remove(path.c_str()));
    static_cast<void>(std::remove(folder));
}

} // namespace

BENCHMARK_CAPTURE(writeWholeImage, png, "map.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeWholeImage, svg, "map.svg")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
