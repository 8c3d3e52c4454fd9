// A document blob as docpack packs it, for tests that give the viewer a
// document of their own (lines in code page 437). highBits goes into the
// upper half of the index offset and of every index entry, which the reader
// must ignore.
#pragma once

#include "pack.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<uint8_t> buildStore(const std::vector<std::string>& lines,
                                       uint32_t highBits = 0) {
    std::vector<uint8_t> blob = buildBlob(lines);
    const auto addHighBits = [&blob, highBits](std::size_t field) {
        blob[field + 2] |= static_cast<uint8_t>(highBits >> 16);
        blob[field + 3] |= static_cast<uint8_t>(highBits >> 24);
    };
    const std::size_t indexOffset = blob[indexOffsetField] | blob[indexOffsetField + 1] << 8;
    addHighBits(indexOffsetField);
    for (std::size_t i = 0; i < lines.size(); ++i)
        addHighBits(indexOffset + indexEntrySize * i);
    return blob;
}
