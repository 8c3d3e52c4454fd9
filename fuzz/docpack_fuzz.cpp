// docpack on any text: either it refuses with a message and no store, or the
// store is the full reserved area holding a blob the viewer can read, whose
// lines keep the line rules and give back the input text line for line.
// The store is then hidden in a program of arbitrary bytes, where findStores
// must find it at its place and nowhere else.
#include "check.hpp"
#include "pack.hpp"
#include "platform/cp437.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

uint32_t littleEndian(const uint8_t* bytes, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The input split as docpack splits it: at line feeds, a final one ending
// the last line.
std::vector<std::string_view> inputLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Everything after the blob: zeros, the digit at each later slab's start,
// then "STOP" and twelve zeros.
void checkEmptyArea(const std::vector<uint8_t>& store, size_t blobEnd) {
    const size_t slabArea = slabSize * slabCount;
    for (size_t i = blobEnd; i < store.size(); ++i) {
        uint8_t expected = 0;
        if (i >= slabArea)
            expected = i - slabArea < 4 ? static_cast<uint8_t>("STOP"[i - slabArea]) : 0;
        else if (i % slabSize == 0)
            expected = static_cast<uint8_t>('1' + i / slabSize);
        check(store[i] == expected);
    }
}

void checkStore(const std::vector<uint8_t>& store, std::string_view text) {
    check(store.size() == storeSize);
    const uint32_t indexOffset = littleEndian(store.data(), 4);
    const uint16_t lineCount = static_cast<uint16_t>(littleEndian(store.data() + 4, 2));
    const size_t blobEnd = size_t{indexOffset} + 4 * size_t{lineCount};
    check(indexOffset >= 6 && blobEnd <= maxBlobSize);

    const std::vector<std::string_view> expected = inputLines(text);
    check(lineCount == expected.size());
    uint32_t lineStart = 6;
    for (size_t i = 0; i < lineCount; ++i) {
        check(littleEndian(store.data() + indexOffset + 4 * i, 4) == lineStart);
        std::string utf8;
        size_t at = lineStart;
        for (; at < indexOffset && store[at] != 0; ++at) {
            check(store[at] >= 32);
            utf8 += cp437::utf8(cp437::toUnicode(store[at]));
        }
        check(at < indexOffset); // every line ends in its zero inside the line area
        check(at - lineStart <= static_cast<size_t>(maxLineLength));
        check(utf8 == expected[i]);
        lineStart = static_cast<uint32_t>(at + 1);
    }
    check(lineStart == indexOffset); // the line area ends where the index begins
    checkEmptyArea(store, blobEnd);
}

void checkFound(const std::vector<uint8_t>& store, const uint8_t* data, size_t size) {
    const size_t before = size / 2;
    std::vector<uint8_t> program(data, data + before);
    program.insert(program.end(), store.begin(), store.end());
    program.insert(program.end(), data + before, data + size);
    check(findStores(program) == std::vector<size_t>{before});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const std::vector<uint8_t> store = packDocument(text, "fuzz.txt", errors);
    if (store.empty()) {
        check(!errors.empty());
        for (const std::string& error : errors)
            check(error.rfind("fuzz.txt:", 0) == 0);
        return 0;
    }
    check(errors.empty());
    checkStore(store, text);
    checkFound(store, data, size);
    return 0;
}
