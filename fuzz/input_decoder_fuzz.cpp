// Arbitrary bytes from the terminal, in arbitrary pieces with timeouts
// between some: the decoder gives only keys of the three kinds, keeps its motion
// count in 16 bits and never keeps more than one short sequence pending.
#include "check.hpp"
#include "platform/terminal/input_decoder.hpp"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Layout: repeated [piece length, flags, piece bytes]; flags bit 0 asks
    // for a timeout after the piece, bit 1 takes typed characters as bytes
    // (a locale other than UTF-8) instead of UTF-8.
    static const bool localeSet = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    static_cast<void>(localeSet);
    terminal::InputDecoder decoder;
    terminal::DecodedInput input;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(data[at], size - at - 2);
        const bool timeout = data[at + 1] & 1;
        decoder.utf8 = (data[at + 1] & 2) == 0;
        at += 2;
        terminal::decode(decoder,
                         std::string_view(reinterpret_cast<const char*>(data + at), length), input);
        at += length;
        if (timeout)
            terminal::decodeTimeout(decoder, input);
        check(decoder.sequence.size() <= 32);
        check(input.verticalMotion >= -32768 && input.verticalMotion <= 32767);
        for (Key key : input.keys)
            check(static_cast<uint16_t>(key) < 0x20 || isExtendedKey(key) || isTypedCharacter(key));
        input.keys.clear();
    }
    return 0;
}
