/*
 * Writes the text shown to the user around a rewrite: fixed wording goes through print, while a
 * city name, file name or option word goes through printShown. Two small tables turn the settings
 * into words for printPlan, one indexed by the conversion, the other walked and tested against the
 * feature flags. Nothing here changes the settings or ends the run.
 */
#include "messages.hpp"

#include "output.hpp"
#include "random.hpp"

#include <cstddef>

namespace {

// Indexed by Conversion; entry 0 is never shown.
constexpr const char* conversionNames[] = {"normal", "ground", "forest", "park"};

// Pairs one bit of RewriteSettings::features with the word printPlan shows for it.
struct FeatureName {
    unsigned flag;
    const char* name;
};
// The order here is the order of the plan's lines, whatever the order of the options on the
// command line.
constexpr FeatureName featureNames[] = {
    {rubbleFeature, "rubble"},
    {radioactiveFeature, "radioactivity"},
    {waterFeature, "water"},
};

// Bytes a terminal may take as a command: the C0 controls, DEL, and the C1
// controls of 8-bit terminals.
bool isControl(unsigned char byte) {
    // Bytes are tested singly, without regard to UTF-8, so a continuation byte from 0x80 to 0x9F
    // is replaced too: the pair C3 89 comes out as C3 and '?'.
    return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

} // namespace

void printShown(std::FILE* out, const char* text, std::size_t most) {
    // The count is tested before the byte is read, so a name that fills its whole field, with no
    // zero byte, is not read past its end.
    for (std::size_t i = 0; i < most && text[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        static_cast<void>(std::fputc(isControl(byte) ? '?' : byte, out));
    }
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
    // A feature's number n places it where a draw of 1 to 101 is below n:
    // /R10 on 9 percent of the squares, /I5 on 4 percent.
    print(out, "EXAMPLE: %s DUNE.CTY /G /R10 /I5\n", programName);
    print(out, "Will modify DUNE.CTY so that it is all ground with\n");
    print(out, "a 9 percent chance of each square being dispersed rubble\n");
    print(out, "and 4 percent chance of any square being radioactive.\n");
}

void reportError(std::FILE* out, ErrorMessage message, const char* argument) {
    print(out, "%s: ", programName);
    // The cases write only the middle of the line; the prefix and the newline are shared. With no
    // default label, a compiler can warn when an ErrorMessage value has no case.
    switch (message) {
    case ErrorMessage::notEnoughMemory:
        print(out, "not enough memory available.");
        break;
    case ErrorMessage::openFailed:
        print(out, "couldn't open file ");
        printShown(out, argument);
        print(out, ".");
        break;
    case ErrorMessage::unknownOption:
        print(out, "unknown option ");
        printShown(out, argument);
        print(out, " (tervan --help shows the usage)");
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
    print(out, "City Name : ");
    printShown(out, name, nameSize);
    print(out, "\n");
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
        // Shows the seed as the generator uses it, with bit 12 cleared: 5000 is shown as 904.
        // Clearing the bit again changes nothing, so /S904 starts the same sequence as /S5000.
        print(out, "Random Seed : %5u\n", unsigned{seedState(settings.seed)});
    }
}
