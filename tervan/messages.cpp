#include "messages.hpp"

namespace {

// Indexed by Conversion; entry 0 is never shown.
constexpr const char* conversionNames[] = {"normal", "ground", "forest", "park"};

struct FeatureName {
    unsigned flag;
    const char* name;
};
constexpr FeatureName featureNames[] = {
    {rubbleFeature, "rubble"},
    {radioactiveFeature, "radioactivity"},
    {waterFeature, "water"},
};

} // namespace

void printBanner(std::FILE* out) {
    std::fputs("\n", out);
    std::fprintf(out, "Program : %s\n", programName);
    std::fprintf(out, "Version : %s\n", "1.00 March 3 1990");
    std::fprintf(out, "Author  : %s\n", "Maravec");
    std::fputs("\n", out);
}

void printUsage(std::FILE* out) {
    std::fputs("\n", out);
    std::fprintf(out, "USAGE: %s city [/option] ...\n", programName);
    std::fputs("Command Line Arguments:\n", out);
    std::fputs("Use Only One Of These...\n", out);
    std::fputs("\t/G   Ground\n", out);
    std::fputs("\t/F   Forest\n", out);
    std::fputs("\t/P   Parks\n", out);
    std::fputs("Use As Many Of These As You Want...\n", out);
    std::fputs("\t/R#  Enable Rubble  Generation\n", out);
    std::fputs("\t/I#  Enable Isotope Generation\n", out);
    std::fputs("\t/W#  Enable Water   Generation\n", out);
    std::fprintf(out, "EXAMPLE: %s DUNE.CTY /D /R10 /I5\n", programName);
    std::fputs("Will modify DUNE.CTY so that it is all ground with\n", out);
    std::fputs("a 10 percent chance of each square being dispersed rubble\n", out);
    std::fputs("and 5 percent chance of any square being radioactive.\n", out);
}

void reportError(std::FILE* out, ErrorMessage message, const char* argument) {
    std::fprintf(out, "%s: ", programName);
    switch (message) {
    case ErrorMessage::notEnoughMemory:
        std::fputs("not enough memory available.", out);
        break;
    case ErrorMessage::openFailed:
        std::fprintf(out, "couldn't open file %s.", argument);
        break;
    case ErrorMessage::seekFailed:
        std::fputs("couldn't seek file", out);
        break;
    case ErrorMessage::nameReadFailed:
        std::fputs("couldn't read city name from file.", out);
        break;
    case ErrorMessage::dataReadFailed:
        std::fputs("couldn't read in city data.", out);
        break;
    case ErrorMessage::writeFailed:
        std::fputs("couldn't write out city data.", out);
        break;
    }
    std::fputs("\n", out);
}

void printPlan(std::FILE* out, const char* name, const RewriteSettings& settings) {
    // The precision keeps printf inside the 64-byte field when no zero ends it.
    std::fprintf(out, "City Name : %.64s\n", name);
    if (settings.conversion != noConversion) {
        std::fprintf(out, "Converting city lands into %s!\n", conversionNames[settings.conversion]);
    }
    for (const FeatureName& feature : featureNames) {
        if ((settings.features & feature.flag) != 0) {
            std::fprintf(out, "This city will have random %s!\n", feature.name);
        }
    }
}
