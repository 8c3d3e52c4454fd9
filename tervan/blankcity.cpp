// blankcity FILE [NAME]: writes a new 27248-byte city file to try tervan on.
// Each map cell holds its own index (0 to 11999, high byte first), the name
// field holds the name padded with zero bytes, and every other byte is 0xAA,
// so a hex dump shows at once which cells a rewrite changed and that nothing
// else moved.

#include "city_layout.hpp"
#include "messages.hpp"
#include "output.hpp"
#include "version.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage =
    "Usage: blankcity [--] FILE [NAME]\n"
    "Writes a new city file of 27248 bytes called NAME (BLANK when none is given)\n"
    "to try tervan on. It never overwrites a file.\n"
    "\n"
    "  -h, --help  show this help\n"
    "  --version   show the version\n";

constexpr int usageStatus = 2;

// A fault of the command line, named, with the way to the usage.
int refuse(const char* fault, const char* word) {
    print(stderr, "blankcity: %s", fault);
    printShown(stderr, word);
    print(stderr, "\nTry 'blankcity --help' for more information.\n");
    return usageStatus;
}

} // namespace

int main(int argc, char* argv[]) {
    // Options come first; "--" ends them, so that a file may begin with "-".
    int first = 1;
    if (first < argc && argv[first][0] == '-') {
        const std::string_view option = argv[first];
        if (option == "-h" || option == "--help") {
            print(stdout, "%s", usage);
            return 0;
        }
        if (option == "--version") {
            print(stdout, "blankcity %s\n", projectVersion);
            return 0;
        }
        if (option != "--") {
            return refuse("unknown option ", argv[first]);
        }
        ++first;
    }
    const int words = argc - first;
    if (words < 1) {
        return refuse("no FILE given", "");
    }
    if (words > 2) {
        return refuse("a FILE and a NAME at most, but there is more: ", argv[first + 2]);
    }
    const char* fileName = argv[first];
    const char* name = words == 2 ? argv[first + 1] : "BLANK";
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
    std::FILE* file = std::fopen(fileName, "wbx");
    if (file == nullptr) {
        const int error = errno;
        print(stderr, "blankcity: cannot create ");
        printShown(stderr, fileName);
        print(stderr, ": %s\n", std::strerror(error));
        return 1;
    }
    const bool written = std::fwrite(city.data(), 1, city.size(), file) == city.size();
    if (std::fclose(file) != 0 || !written) {
        print(stderr, "blankcity: cannot write ");
        printShown(stderr, fileName);
        print(stderr, "\n");
        return 1;
    }
    return 0;
}
