// Arbitrary bytes from the terminal, in arbitrary pieces with timeouts
// between some: the decoder gives only keys of the three kinds, keeps its
// motion count in 16 bits, never keeps more than one short sequence pending,
// and gives what it gives for the same bytes read whole.
#include "check.hpp"
#include "platform/terminal/input_decoder.hpp"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Layout: a flags byte whose bit 0 takes typed characters as bytes (a
    // locale other than UTF-8) instead of UTF-8, then repeated [piece length,
    // timeout, piece bytes]; bit 0 of timeout asks for one after the piece.
    // The same bytes read whole between the timeouts give the same keys.
    static const bool localeSet = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    static_cast<void>(localeSet);
    if (size == 0)
        return 0;
    terminal::InputDecoder pieced, whole;
    pieced.utf8 = whole.utf8 = (data[0] & 1) == 0;
    terminal::DecodedInput piecedOut, wholeOut;
    std::vector<Key> piecedKeys;
    std::string unread; // for the whole decoder, since the last timeout
    const auto readWhole = [&](bool timeout) {
        terminal::decode(whole, unread, wholeOut);
        unread.clear();
        if (timeout)
            terminal::decodeTimeout(whole, wholeOut);
    };
    size_t at = 1;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(data[at], size - at - 2);
        const bool timeout = data[at + 1] & 1;
        at += 2;
        const std::string_view piece(reinterpret_cast<const char*>(data + at), length);
        at += length;
        terminal::decode(pieced, piece, piecedOut);
        unread += piece;
        if (timeout) {
            terminal::decodeTimeout(pieced, piecedOut);
            readWhole(true);
        }
        check(pieced.sequence.size() <= 32);
        check(piecedOut.verticalMotion >= -32768 && piecedOut.verticalMotion <= 32767);
        for (Key key : piecedOut.keys)
            check(static_cast<uint16_t>(key) < 0x20 || isExtendedKey(key) || isTypedCharacter(key));
        piecedKeys.insert(piecedKeys.end(), piecedOut.keys.begin(), piecedOut.keys.end());
        piecedOut.keys.clear();
    }
    readWhole(false);
    check(std::equal(piecedKeys.begin(), piecedKeys.end(), wholeOut.keys.begin(),
                     wholeOut.keys.end()));
    check(piecedOut.verticalMotion == wholeOut.verticalMotion);
    return 0;
}
