#include "run.hpp"

#include "arguments.hpp"
#include "city_file.hpp"
#include "messages.hpp"
#include "output.hpp"
#include "rewrite.hpp"

#include <cstdint>
#include <memory>
#include <new>

int runTervan(int argc, char* argv[], std::FILE* out, CalendarClock clock) {
    printBanner(out);
    if (argc < 3) {
        printUsage(out);
        return 1;
    }
    seedRandom(clock);

    std::unique_ptr<std::uint8_t[]> city(new (std::nothrow) std::uint8_t[cityDataSize]);
    std::unique_ptr<char[]> name(new (std::nothrow) char[nameSize]);
    if (!city || !name) {
        reportError(out, ErrorMessage::notEnoughMemory);
        return 1;
    }

    RewriteSettings settings;
    if (const int status = parseArguments(argc, argv, settings, out); status != 0) {
        return status;
    }
    if (const int status = rewriteCityFile(argv[1], city.get(), name.get(), settings, out);
        status != 0) {
        return status;
    }

    city.reset();
    name.reset();
    print(out, "Program Normal Exit\n");
    return 0;
}
