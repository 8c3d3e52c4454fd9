// The reserved area in the program's data that holds the packed document.
#pragma once

#include "document/store_layout.hpp"

#include <cstdint>

extern "C" const uint8_t docStore[storeSize];
