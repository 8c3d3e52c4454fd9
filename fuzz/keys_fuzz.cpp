// Arbitrary key sets and key streams: keyInSet answers a position inside the
// set, and readKey returns only keys that its sets accept.
#include "check.hpp"
#include "input/keys.hpp"
#include "platform/virtual_platform.hpp"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Layout: normal set, 0, extended set, 0, upcase byte, key stream.
    const char* begin = reinterpret_cast<const char*>(data);
    const std::string all(begin, size);
    const size_t firstZero = all.find('\0');
    if (firstZero == std::string::npos)
        return 0;
    const size_t secondZero = all.find('\0', firstZero + 1);
    if (secondZero == std::string::npos || secondZero + 1 >= size)
        return 0;
    const std::string normalSet = all.substr(0, firstZero);
    const std::string extendedSet = all.substr(firstZero + 1, secondZero - firstZero - 1);
    const bool upcase = data[secondZero + 1] & 1;

    for (size_t i = secondZero + 2; i < size; ++i) {
        const int16_t position = keyInSet(data[i], normalSet.c_str());
        check(position >= 0 && position <= static_cast<int16_t>(normalSet.size()));
    }

    virtualPlatform::reset();
    for (size_t i = secondZero + 2; i < size; ++i)
        virtualPlatform::pushChars({data[i]});
    try {
        for (;;) {
            const KeyCode code = readKey(normalSet.c_str(), extendedSet.c_str(), upcase);
            const bool asExtended = code >= 100 && keyInSet(code - 100, extendedSet.c_str()) != 0;
            const bool asOrdinary = code <= 255 && keyInSet(code, normalSet.c_str()) != 0;
            check(asExtended || asOrdinary);
        }
    } catch (const virtualPlatform::ScriptEnded&) {
    }
    return 0;
}
