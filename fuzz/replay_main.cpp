// Runs a fuzz target once on every file of the given folders (or on the
// given files), so that the normal and sanitizer test builds replay the seed
// corpus. A failed check traps, which fails the test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Named first, so that a trap's output says which input it was.
    static_cast<void>(std::fprintf(stderr, "%s\n", file.c_str()));
    static_cast<void>(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        if (!std::filesystem::exists(path)) {
            static_cast<void>(std::fprintf(stderr, "%s: no such file or folder\n", argv[i]));
            return 1;
        }
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                replay(entry.path());
                ++inputs;
            }
        } else {
            replay(path);
            ++inputs;
        }
    }
    // An empty corpus must not pass as a success.
    if (inputs == 0) {
        static_cast<void>(std::fputs("no inputs\n", stderr));
        return 1;
    }
    return 0;
}
