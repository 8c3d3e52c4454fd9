// The whole tervan run on arbitrary words and city files, in-process, against
// a small model of its own: the exit status, every byte of the output, the
// file afterwards (byte for byte, with the random features placed by a
// generator written here in integer arithmetic) and the upper-casing of the
// words must all agree.
//
// Input: byte 0 chooses the file (bit 0: a name that names no file; bits 1-2:
// its length), bytes 1-2 a length parameter, bytes 3-4 the clock. Then the
// words, one per line, up to an empty line; the bytes after it overwrite the
// start of the file.
#include "check.hpp"
#include "city_file.hpp"
#include "messages.hpp"
#include "rewrite.hpp"
#include "run.hpp"
#include "settings.hpp"
#include "version.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::time_t clockSeconds = 0;
std::time_t fuzzClock() {
    return clockSeconds;
}

// Everything a call prints to its FILE*.
template <typename Print> std::string captured(Print print) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    check(out != nullptr);
    print(out);
    check(std::fclose(out) == 0);
    std::string result(text, size);
    std::free(text);
    return result;
}

// Control bytes as tervan shows them.
std::string shown(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0))
            c = '?';
    }
    return text;
}

std::string upperCased(std::string word) {
    for (char& c : word)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return word;
}

// Blanks and tabs, one sign, digits, saturated; then bound to low..high.
long long numberOf(const std::string& text, long long low, long long high) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1000000LL);
    return std::clamp(negative ? -value : value, low, high);
}

struct Plan {
    int status = 0;                 // 2 when a word asks for the usage or is unknown
    size_t wordsRead = 0;           // words upper-cased, counted from the first option word
    std::string unknown;            // the unknown option word, upper-cased
    int conversion = 0;             // 0 none, 1 ground, 2 forest, 3 park
    unsigned features = 0;          // rubble 1, radioactivity 2, water 4
    int16_t percent[3] = {5, 5, 5}; // rubble, radioactivity, water
    long long seed = -1;            // -1: the clock's
};

Plan planOf(const std::vector<std::string>& words) {
    Plan plan;
    for (const std::string& original : words) {
        ++plan.wordsRead;
        const std::string word = upperCased(original);
        const char first = word.empty() ? '\0' : word[0];
        if (first == '?' || first == 'H') {
            plan.status = 2;
            return plan;
        }
        if (first != '-' && first != '/')
            continue;
        const char letter = word.size() > 1 ? word[1] : '\0';
        const std::string number = word.size() > 2 ? word.substr(2) : "";
        const char* const conversions = "GFP";
        const char* const featureLetters = "RIW";
        if (letter != '\0' && std::strchr(conversions, letter) != nullptr) {
            plan.conversion = static_cast<int>(std::strchr(conversions, letter) - conversions) + 1;
        } else if (letter != '\0' && std::strchr(featureLetters, letter) != nullptr) {
            const auto feature = std::strchr(featureLetters, letter) - featureLetters;
            plan.features |= 1u << feature;
            plan.percent[feature] = static_cast<int16_t>(numberOf(number, 0, 100));
        } else if (letter == 'S') {
            plan.seed = numberOf(number, 0, 65535);
        } else {
            plan.status = 2;
            if (letter != '?' && letter != 'H')
                plan.unknown = word;
            return plan;
        }
    }
    return plan;
}

// The generator, with randomNumber(100) in integer arithmetic.
struct Generator {
    uint32_t state;
    bool chance(int16_t percent) {
        state = state * 214013u + 2531011u;
        const int r = static_cast<int>((state >> 16) & 0x7FFF);
        return 1 + 100 * r / 32767 < percent;
    }
};

// The generator's first state: the seed of /S or the clock's low 16 bits, bit 12 cleared.
uint32_t startState(const Plan& plan, std::time_t seconds) {
    return static_cast<uint32_t>(plan.seed >= 0 ? plan.seed : seconds & 0xFFFF) & 0xEFFFu;
}

void rewriteModel(std::vector<uint8_t>& file, const Plan& plan, std::time_t seconds) {
    static constexpr uint16_t baseTiles[] = {0xFFFF, 0x0000, 0x3025, 0x3028};
    Generator generator{startState(plan, seconds)};
    for (size_t pos = mapOffset; pos < cityDataSize; pos += 2) {
        uint16_t tile = baseTiles[plan.conversion];
        if ((plan.features & 2) != 0 && generator.chance(plan.percent[1]))
            tile = 0x0034;
        if ((plan.features & 4) != 0 && generator.chance(plan.percent[2]))
            tile = 0x0002;
        if ((plan.features & 1) != 0 && generator.chance(plan.percent[0]))
            tile = 0x302C;
        if (tile != 0xFFFF) {
            file[pos] = static_cast<uint8_t>(tile >> 8);
            file[pos + 1] = static_cast<uint8_t>(tile);
        }
    }
}

std::string planLines(const std::vector<uint8_t>& file, const Plan& plan, std::time_t seconds) {
    const char* const conversionNames[] = {"", "ground", "forest", "park"};
    const char* const featureNames[] = {"rubble", "radioactivity", "water"};
    const auto name = file.begin() + nameOffset;
    std::string lines = "City Name : " + shown({name, std::find(name, name + nameSize, 0)}) + "\n";
    if (plan.conversion != 0)
        lines +=
            std::string("Converting city lands into ") + conversionNames[plan.conversion] + "!\n";
    for (int feature = 0; feature < 3; ++feature)
        if ((plan.features & (1u << feature)) != 0)
            lines += std::string("This city will have random ") + featureNames[feature] + "!\n";
    if (plan.features != 0) {
        char line[32];
        static_cast<void>(
            std::snprintf(line, sizeof line, "Random Seed : %5u\n", startState(plan, seconds)));
        lines += line;
    }
    return lines;
}

// Not on a terminal, the rewrite prints no progress lines.
const std::string progressLines = "\nFinal Position : 27248\n";

// The first word that begins with "--", or nothing.
const std::string* longOption(const std::vector<std::string>& words) {
    for (const std::string& word : words)
        if (word.rfind("--", 0) == 0)
            return &word;
    return nullptr;
}

std::vector<uint8_t> cityFile(size_t length, const uint8_t* overlay, size_t overlaySize) {
    std::vector<uint8_t> file(length);
    for (size_t i = 0; i < length; ++i)
        file[i] = static_cast<uint8_t>(i * 7 + 3);
    for (size_t pos = mapOffset; pos + 1 < length && pos < cityDataSize; pos += 2) {
        file[pos] = static_cast<uint8_t>((pos - mapOffset) / 2 >> 8);
        file[pos + 1] = static_cast<uint8_t>((pos - mapOffset) / 2);
    }
    std::copy_n(overlay, std::min(overlaySize, length), file.begin());
    return file;
}

// The city is a real file in a folder of its own, since a run replaces it
// with a new one; both go when the process ends.
char cityFolder[] = "/tmp/tervan-fuzz-XXXXXX";

const std::string& cityPath() {
    static const std::string path = [] {
        check(mkdtemp(cityFolder) != nullptr);
        check(std::atexit([] {
                  unlink((std::string(cityFolder) + "/city.cty").c_str());
                  rmdir(cityFolder);
              }) == 0);
        return std::string(cityFolder) + "/city.cty";
    }();
    return path;
}

void putFile(const std::vector<uint8_t>& bytes) {
    const int fd = open(cityPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    check(fd >= 0);
    check(write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()));
    check(close(fd) == 0);
}

std::vector<uint8_t> fileNow() {
    std::vector<uint8_t> bytes(cityDataSize + 1024);
    const int fd = open(cityPath().c_str(), O_RDONLY);
    check(fd >= 0);
    const ssize_t got = read(fd, bytes.data(), bytes.size());
    check(got >= 0 && close(fd) == 0);
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    const bool missing = (data[0] & 1) != 0;
    const size_t parameter = data[1] | data[2] << 8;
    clockSeconds = data[3] | data[4] << 8;
    size_t length = cityDataSize + parameter % 512;
    if ((data[0] >> 1 & 3) == 1)
        length = parameter % cityDataSize;
    else if ((data[0] >> 1 & 3) == 2)
        length = parameter % 80;

    std::vector<std::string> words;
    size_t at = 5;
    while (at < size) {
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
        const size_t wordEnd = end != nullptr ? size_t(end - data) : size;
        const std::string word(data + at, data + wordEnd);
        at = wordEnd + 1;
        if (word.empty())
            break;
        if (word.find('\0') != std::string::npos)
            return 0; // no command-line word holds a zero byte
        words.push_back(word);
    }
    const std::vector<uint8_t> before =
        cityFile(length, data + std::min(at, size), size - std::min(at, size));
    putFile(before);

    const std::string fileName = missing ? "/nonexistent/city.cty" : cityPath();
    std::vector<std::string> arguments = {"tervan", fileName};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const int argc = static_cast<int>(arguments.size());
    int status = 0;
    const std::string output =
        captured([&](std::FILE* out) { status = runTervan(argc, argv.data(), out, fuzzClock); });

    // What the model expects.
    const std::string banner = captured(printBanner);
    const std::string usage = captured(printUsage);
    const std::string error = std::string(programName) + ": ";
    const Plan plan = planOf(words);
    const std::string* const request = longOption(words);
    std::vector<uint8_t> after = before;
    std::string expected = banner;
    int expectedStatus = 1;
    if (request != nullptr && *request == "--version") {
        expected = std::string("tervan ") + projectVersion + "\n";
        expectedStatus = 0;
    } else if (request != nullptr && *request == "--help") {
        expected += usage;
        expectedStatus = 0;
    } else if (request != nullptr) {
        expected +=
            error + "unknown option " + shown(*request) + " (tervan --help shows the usage)\n";
        expectedStatus = 2;
    } else if (argc < 3) {
        expected += usage;
    } else if (plan.status == 2) {
        if (!plan.unknown.empty())
            expected += "Unknown Command Flag : " + shown(plan.unknown) + "\n";
        expected += usage;
        expectedStatus = 2;
    } else if (missing) {
        expected += error + "couldn't open file " + fileName + ".\n";
    } else if (length < nameOffset + nameSize) {
        expected += error + "couldn't read city name from file.\n";
    } else if (length < cityDataSize) {
        expected += planLines(before, plan, clockSeconds) + error + "couldn't read in city data.\n";
    } else {
        expected += planLines(before, plan, clockSeconds) + progressLines + "Program Normal Exit\n";
        rewriteModel(after, plan, clockSeconds);
        expectedStatus = 0;
    }
    check(status == expectedStatus);
    check(output == expected);
    check(fileNow() == after);
    for (size_t i = 0; i < words.size(); ++i) {
        const bool read = request == nullptr && argc >= 3 && i < plan.wordsRead;
        check(arguments[i + 2] == (read ? upperCased(words[i]) : words[i]));
    }
    check(arguments[1] == fileName); // the file name is never upper-cased
    return 0;
}
