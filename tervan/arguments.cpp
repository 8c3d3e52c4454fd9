/*
 * Turns the command line into a RewriteSettings. findLongOption scans the words, unchanged, for
 * the first that begins with "--"; parseArguments then walks the words after the file name,
 * upper-cases them and chooses by their second character. Options that carry a number take it from
 * the rest of the same word through readNumber, and the result is bounded before it is narrowed to
 * 16 bits.
 */
#include "arguments.hpp"

#include "messages.hpp"
#include "output.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

std::int32_t readNumber(const char* text) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // 2^31 is the largest magnitude that can matter: INT32_MIN still fits.
    constexpr std::int64_t largest = std::int64_t{INT32_MAX} + 1;
    std::int64_t magnitude = 0;
    // Text without a digit skips the loop and reads as 0, so a bare /R replaces the default of 5
    // with 0.
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        // Capping after each digit keeps the next product within 64 bits, however many digits
        // follow. 99999999999 stops at 2147483648, which becomes INT32_MAX, or INT32_MIN after a
        // minus sign.
        if (magnitude > largest) {
            magnitude = largest;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

std::int16_t clampPercent(std::int16_t percent) {
    return std::clamp<std::int16_t>(percent, 0, 100);
}

namespace {

void upperCase(char* word) {
    for (; *word != '\0'; ++word) {
        if (*word >= 'a' && *word <= 'z') {
            *word = static_cast<char>(*word - 'a' + 'A');
        }
    }
}

void convertTo(RewriteSettings& settings, Conversion conversion, TileCode tile) {
    settings.conversion = conversion;
    settings.baseTile = tile;
}

// A percentage is kept as a signed 16-bit number until it is clamped to 0..100.
void enableFeature(RewriteSettings& settings, unsigned flag, std::int16_t& percent,
                   const char* number) {
    settings.features |= flag;
    // Saturating before the cast keeps large numbers large: 65536 is stored as 32767 and later
    // bounded to 100, where a plain cast would wrap it to 0.
    percent = static_cast<std::int16_t>(
        std::clamp<std::int32_t>(readNumber(number), INT16_MIN, INT16_MAX));
}

} // namespace

LongOptionWord findLongOption(int argc, char* argv[]) {
    for (int index = 1; index < argc; ++index) {
        const char* word = argv[index];
        // word[1] is read only after a '-', so an empty word is not read past its terminator.
        if (word[0] != '-' || word[1] != '-') {
            continue;
        }
        if (std::strcmp(word, "--help") == 0) {
            return {LongOption::help, word};
        }
        if (std::strcmp(word, "--version") == 0) {
            return {LongOption::version, word};
        }
        // A bare "--" ends here, and so does "--HELP", because the comparisons are case-sensitive.
        return {LongOption::unknown, word};
    }
    return {LongOption::none, ""};
}

int parseArguments(int argc, char* argv[], RewriteSettings& settings, std::FILE* out) {
    constexpr int usageStatus = 2;
    // argv[1] is the file name, never an option.
    for (int index = 2; index < argc; ++index) {
        char* word = argv[index];
        upperCase(word);
        if (word[0] == '?' || word[0] == 'H') {
            printUsage(out);
            return usageStatus;
        }
        if (word[0] != '-' && word[0] != '/') {
            continue;
        }
        // A lone "-" or "/" has its terminator here and takes the default case. Of several
        // conversions the last one wins, while features add up.
        switch (word[1]) {
        case 'G':
            convertTo(settings, toGround, groundTile);
            break;
        case 'F':
            convertTo(settings, toForest, forestTile);
            break;
        case 'P':
            convertTo(settings, toPark, parkTile);
            break;
        case 'R':
            enableFeature(settings, rubbleFeature, settings.rubblePercent, word + 2);
            break;
        case 'I':
            enableFeature(settings, radioactiveFeature, settings.radioactivePercent, word + 2);
            break;
        case 'W':
            enableFeature(settings, waterFeature, settings.waterPercent, word + 2);
            break;
        case 'S':
            // Out of range numbers stop at the ends instead of wrapping: /S70000 gives 65535 and
            // /S-5 gives 0.
            settings.seed = static_cast<std::uint16_t>(
                std::clamp<std::int32_t>(readNumber(word + 2), 0, UINT16_MAX));
            break;
        case '?':
        case 'H':
            printUsage(out);
            return usageStatus;
        default:
            print(out, "Unknown Command Flag : ");
            printShown(out, word);
            print(out, "\n");
            printUsage(out);
            return usageStatus;
        }
    }
    return 0;
}
