// Arbitrary key sets and key streams: keyInSet answers a position inside the
// set, and readKey returns only keys that its set accepts.
#include "check.hpp"
#include "input/keys.hpp"
#include "platform/virtual_platform.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Two bytes a key: its kind (control, extended, typed) and its code.
Key keyFrom(uint8_t kind, uint8_t code) {
    return static_cast<Key>((kind % 3) << 8 | code);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Layout: character set, 0, named keys (two bytes each), 0, upcase byte,
    // key stream (two bytes each).
    const char* begin = reinterpret_cast<const char*>(data);
    const std::string all(begin, size);
    const size_t firstZero = all.find('\0');
    if (firstZero == std::string::npos)
        return 0;
    const size_t secondZero = all.find('\0', firstZero + 1);
    if (secondZero == std::string::npos || secondZero + 1 >= size)
        return 0;
    const std::string characters = all.substr(0, firstZero);
    std::vector<Key> named;
    for (size_t i = firstZero + 1; i + 1 < secondZero; i += 2)
        named.push_back(keyFrom(data[i], data[i + 1]));
    const bool upcase = data[secondZero + 1] & 1;

    for (size_t i = secondZero + 2; i < size; ++i) {
        const int16_t position = keyInSet(data[i], characters.c_str());
        check(position >= 0 && position <= static_cast<int16_t>(characters.size()));
    }

    virtualPlatform::reset();
    for (size_t i = secondZero + 2; i + 1 < size; i += 2)
        virtualPlatform::pushKey(keyFrom(data[i], data[i + 1]));
    const KeySet set{characters.c_str(), named};
    try {
        for (;;) {
            const Key key = readKey(set, upcase);
            if (isTypedCharacter(key))
                check(keyInSet(codeOf(key), characters.c_str()) != 0);
            else
                check(std::find(named.begin(), named.end(), key) != named.end());
        }
    } catch (const virtualPlatform::ScriptEnded&) {
    }
    return 0;
}
