#pragma once

#include <string>
#include <vector>

// For each line that holds upper half blocks, how many it holds.
inline std::vector<int> halfBlocksPerLine(const std::vector<std::string>& lines) {
    std::vector<int> counts;
    for (const std::string& line : lines) {
        int blocks = 0;
        for (std::size_t at = line.find("\u2580"); at != std::string::npos;
             at = line.find("\u2580", at + 1)) {
            ++blocks;
        }
        if (blocks > 0) {
            counts.push_back(blocks);
        }
    }
    return counts;
}
