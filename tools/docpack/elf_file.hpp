// Whether a program file is whole: a program cut short, even right after its
// document store, must not be taken for one that docpack can copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Empty when file is an ELF file whose program headers, section headers and
// the contents they describe all lie inside it; otherwise what is wrong.
std::string elfFault(const std::vector<uint8_t>& file);
