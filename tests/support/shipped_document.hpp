// The figures of the document built into the program, and those of the
// shipped one. Tests that hold only for the shipped text compare the two.
#pragma once

#include "document/document.hpp"
#include "document/document_store.hpp"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

struct DocumentFigures {
    std::size_t lines;
    std::size_t indexOffset;
    std::size_t emptyLines;
    std::size_t longest;
    std::size_t textBytes;
    std::size_t exportBytes; // the size of ASCII.DOX: each line ends in CR LF
    std::size_t byteValues;  // distinct
    bool operator==(const DocumentFigures&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DocumentFigures& f) {
    return out << f.lines << " lines, index at " << f.indexOffset << ", " << f.emptyLines
               << " empty, longest " << f.longest << ", " << f.textBytes << " text bytes, "
               << f.exportBytes << " bytes exported, " << f.byteValues << " distinct bytes";
}

// The shipped document's figures, as the README and the man pages may state them.
inline constexpr DocumentFigures shippedFigures = {236, 10568, 57, 79, 10326, 10798, 83};

inline uint32_t storeWordAt(std::size_t at) {
    return docStore[at] | docStore[at + 1] << 8 | docStore[at + 2] << 16 |
           static_cast<uint32_t>(docStore[at + 3]) << 24;
}

// The lines of the document built into the program; the store stays open.
inline std::vector<std::string> embeddedLines() {
    useDocumentStore(docStore);
    openDocument();
    std::vector<std::string> lines;
    for (int16_t i = 0; i <= lastLine; ++i)
        lines.emplace_back(documentLine(i));
    return lines;
}

inline DocumentFigures measureDocument(const std::vector<std::string>& lines) {
    DocumentFigures figures{lines.size(), storeWordAt(0), 0, 0, 0, 0, 0};
    std::set<unsigned char> byteValues;
    for (const std::string& line : lines) {
        figures.emptyLines += line.empty();
        figures.longest = std::max(figures.longest, line.size());
        figures.textBytes += line.size();
        byteValues.insert(line.begin(), line.end());
    }
    figures.exportBytes = figures.textBytes + 2 * lines.size();
    figures.byteValues = byteValues.size();
    return figures;
}
