/*
 * Drives a run from the long options through the argument count, the buffers, the option words and
 * the seed to the rewrite, stopping at the first stage that fails. The status is 0 for success,
 * help or version, 1 for too few words, lack of memory or a failed rewrite, and 2 when an option
 * is refused or asks for the usage.
 */
#include "run.hpp"

#include "arguments.hpp"
#include "city_file.hpp"
#include "messages.hpp"
#include "output.hpp"
#include "rewrite.hpp"
#include "version.hpp"

#include <cstdint>
#include <cstdlib>

int runTervan(int argc, char* argv[], std::FILE* out, CalendarClock clock) {
    constexpr int usageStatus = 2;
    const LongOptionWord request = findLongOption(argc, argv);
    if (request.option == LongOption::version) {
        print(out, "tervan %s\n", projectVersion);
        return 0;
    }
    printBanner(out);
    if (request.option == LongOption::help) {
        printUsage(out);
        return 0;
    }
    if (request.option == LongOption::unknown) {
        reportError(out, ErrorMessage::unknownOption, request.word);
        return usageStatus;
    }
    if (argc < 3) {
        printUsage(out);
        return 1;
    }
    RewriteSettings settings;
    // Set before the options are parsed, so that /S can replace it.
    settings.seed = clockSeed(clock);

    // Plain malloc, so that the program needs nothing from the C++ runtime.
    const CityBuffers buffers{static_cast<std::uint8_t*>(std::malloc(cityDataSize)),
                              static_cast<char*>(std::malloc(nameSize))};
    int status = 0;
    if (buffers.city == nullptr || buffers.name == nullptr) {
        reportError(out, ErrorMessage::notEnoughMemory);
        status = 1;
    } else {
        status = parseArguments(argc, argv, settings, out);
        if (status == 0) {
            seedRandom(settings.seed); // the clock's seed, or the one /S gave
            status = rewriteCityFile(argv[1], buffers, settings, out);
        }
    }
    // Both outcomes above meet here; free accepts null, so a single failed malloc needs no case of
    // its own.
    std::free(buffers.city);
    std::free(buffers.name);
    if (status == 0) {
        print(out, "Program Normal Exit\n");
    }
    return status;
}
