// The reserved area in the program's data that holds the packed document.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" const uint8_t docStore[];

// Seven slabs of 30000 bytes and the 16-byte end item.
constexpr std::size_t docStoreSize = 210016;
