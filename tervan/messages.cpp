#include "messages.hpp"

#include "output.hpp"
#include "random.hpp"

#include <cstddef>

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

// Bytes a terminal may take as a command: the C0 controls, DEL, and the C1
// controls of 8-bit terminals.
bool isControl(unsigned char byte) {
    return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

} // namespace

ShownName shownName(const char* name) {
    ShownName shown{};
    for (std::size_t i = 0; i < nameSize && name[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        shown.text[i] = isControl(byte) ? '?' : name[i];
    }
    return shown;
}

void printBanner(std::FILE* out) {
    print(out, "\n");
    print(out, "Program : %s\n", programName);
    print(out, "Version : %s\n", "1.00 March 3 1990");
    print(out, "Author  : %s\n", "Maravec");
    print(out, "\n");
}

void printUsage(std::FILE* out) {
    print(out, "\n");
    print(out, "USAGE: %s city [/option] ...\n", programName);
    print(out, "Command Line Arguments:\n");
    print(out, "Use Only One Of These...\n");
    print(out, "\t/G   Ground\n");
    print(out, "\t/F   Forest\n");
    print(out, "\t/P   Parks\n");
    print(out, "Use As Many Of These As You Want...\n");
    print(out, "\t/R#  Enable Rubble  Generation\n");
    print(out, "\t/I#  Enable Isotope Generation\n");
    print(out, "\t/W#  Enable Water   Generation\n");
    print(out, "\t/S#  Seed # Gives The Same Map Every Time\n");
    // /D is no option (run like this, it is refused as an unknown flag; /G
    // gives the ground the lines below describe), but the text is the
    // program's own and stays as users have always seen it.
    print(out, "EXAMPLE: %s DUNE.CTY /D /R10 /I5\n", programName);
    print(out, "Will modify DUNE.CTY so that it is all ground with\n");
    print(out, "a 10 percent chance of each square being dispersed rubble\n");
    print(out, "and 5 percent chance of any square being radioactive.\n");
}

void reportError(std::FILE* out, ErrorMessage message, const char* argument) {
    print(out, "%s: ", programName);
    switch (message) {
    case ErrorMessage::notEnoughMemory:
        print(out, "not enough memory available.");
        break;
    case ErrorMessage::openFailed:
        print(out, "couldn't open file %s.", argument);
        break;
    case ErrorMessage::seekFailed:
        print(out, "couldn't seek file");
        break;
    case ErrorMessage::nameReadFailed:
        print(out, "couldn't read city name from file.");
        break;
    case ErrorMessage::dataReadFailed:
        print(out, "couldn't read in city data.");
        break;
    case ErrorMessage::writeFailed:
        print(out, "couldn't write out city data.");
        break;
    }
    print(out, "\n");
}

void printPlan(std::FILE* out, const char* name, const RewriteSettings& settings) {
    print(out, "City Name : %s\n", shownName(name).text);
    if (settings.conversion != noConversion) {
        print(out, "Converting city lands into %s!\n", conversionNames[settings.conversion]);
    }
    for (const FeatureName& feature : featureNames) {
        if ((settings.features & feature.flag) != 0) {
            print(out, "This city will have random %s!\n", feature.name);
        }
    }
    // The seed that repeats this map with /S.
    if (settings.features != 0) {
        print(out, "Random Seed : %5u\n", unsigned{seedState(settings.seed)});
    }
}
