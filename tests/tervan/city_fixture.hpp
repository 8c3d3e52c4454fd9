#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// City files built by the tests, and the texts tervan is expected to print.

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t citySize = 27248;
inline constexpr std::size_t firstCellOffset = 3248;
inline constexpr std::size_t cellCount = 12000;

// A file of the given size whose every byte follows a known pattern, with the
// name in its 64-byte field (zero-padded) when the file is long enough.
Bytes makeCity(const std::string& name, std::size_t size = citySize);

// The big-endian map cell with index 0 to 11999.
std::uint16_t cellAt(const Bytes& city, std::size_t cell);

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);

extern const std::string bannerText;
extern const std::string usageText;

// The final position line of every rewrite, and before it on a terminal the
// 356 "Position" lines.
std::string progressText(bool onTerminal = false);
