// blankcity FILE [NAME]: writes a new 27248-byte city file to try tervan on.
// Each map cell holds its own index (0 to 11999, high byte first) and every
// byte outside the name and the map is 0xAA, so a hex dump shows at once
// which cells a rewrite changed and that nothing else moved.

#include "output.hpp"
#include "rewrite.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        print(stderr, "usage: blankcity FILE [NAME]\n");
        return 2;
    }
    const char* name = argc == 3 ? argv[2] : "BLANK";
    if (std::strlen(name) > nameSize) {
        print(stderr, "blankcity: a city name has at most %zu characters\n", nameSize);
        return 1;
    }

    std::vector<std::uint8_t> city(cityDataSize, 0xAA);
    std::fill_n(city.begin() + nameOffset, nameSize, 0);
    std::memcpy(city.data() + nameOffset, name, std::strlen(name));
    for (std::size_t pos = mapOffset; pos < cityDataSize; pos += 2) {
        const std::size_t cell = (pos - mapOffset) / 2;
        city[pos] = static_cast<std::uint8_t>(cell >> 8);
        city[pos + 1] = static_cast<std::uint8_t>(cell & 0xFF);
    }

    // "x": never overwrite a file that is already there, it may be a real city.
    std::FILE* file = std::fopen(argv[1], "wbx");
    if (file == nullptr) {
        print(stderr, "blankcity: cannot create %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const bool written = std::fwrite(city.data(), 1, city.size(), file) == city.size();
    if (std::fclose(file) != 0 || !written) {
        print(stderr, "blankcity: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
