// The layout of the document store, shared by docpack, which writes it, and
// the program, which reads it in place.
#pragma once

#include <cstddef>

// The reserved area: seven slabs, then the end item "STOP" and twelve zeros.
// Where the blob does not reach, each slab after the first starts with its
// number as a digit ('2' to '7').
constexpr std::size_t slabSize = 30000;
constexpr std::size_t slabCount = 7;
constexpr std::size_t endItemSize = 16;
constexpr std::size_t storeSize = slabSize * slabCount + endItemSize;
constexpr char endItem[endItemSize] = {'S', 'T', 'O', 'P'};

// The blob at the start of the store: a header (the index's offset in 4
// bytes, the line count in 2), the lines each ended by a zero byte, then the
// index of 4-byte line offsets. Every field is little-endian and every
// offset counts from the blob's first byte.
constexpr std::size_t indexOffsetField = 0;
constexpr std::size_t lineCountField = 4;
constexpr std::size_t headerSize = 6;
constexpr std::size_t indexEntrySize = 4;

// The viewer reaches lines and index through 16-bit offsets, so the whole
// blob must lie within this many bytes.
constexpr std::size_t maxBlobSize = 65536;
