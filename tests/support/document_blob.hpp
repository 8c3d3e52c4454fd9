// A document blob in the store's format, for tests that give the viewer a
// document of their own: header, the lines each ended by a zero byte, the
// line index. highBits goes into the upper half of the index offset and of
// every index entry, which the reader must ignore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<uint8_t> buildStore(const std::vector<std::string>& lines,
                                       uint32_t highBits = 0) {
    std::vector<uint8_t> blob(6);
    std::vector<uint32_t> offsets;
    for (const std::string& line : lines) {
        offsets.push_back(static_cast<uint32_t>(blob.size()));
        blob.insert(blob.end(), line.begin(), line.end());
        blob.push_back(0);
    }
    const auto put = [&blob](size_t at, uint32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b)
            blob[at + b] = static_cast<uint8_t>(value >> (8 * b));
    };
    const size_t indexOffset = blob.size();
    blob.resize(indexOffset + 4 * lines.size());
    put(0, static_cast<uint32_t>(indexOffset) | highBits, 4);
    put(4, static_cast<uint32_t>(lines.size()), 2);
    for (size_t i = 0; i < lines.size(); ++i)
        put(indexOffset + 4 * i, offsets[i] | highBits, 4);
    return blob;
}
