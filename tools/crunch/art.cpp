/*
 * Parses an art source into a screen of cells, or throws an ArtError that names the offending
 * line. The source is cut into numbered lines, which are sorted into the legend and the two
 * planes; the legend becomes a map from character to attribute. Both planes are then walked
 * together, each cell joining a glyph with the attribute its key stands for. Every check throws,
 * so a caller never receives a half-filled screen.
 */
#include "art.hpp"

#include "platform/cp437.hpp"

#include <map>
#include <sstream>
#include <vector>

namespace {

constexpr char untouchedMark = '.';

[[noreturn]] void fail(size_t line, const std::string& what) {
    throw ArtError("line " + std::to_string(line) + ": " + what);
}

// Splits UTF-8 text into code points; false on a malformed sequence.
bool splitUtf8(const std::string& text, std::u32string& glyphs) {
    // The caller reuses one string for every row, so the previous row must go first.
    glyphs.clear();
    for (size_t at = 0; at < text.size();) {
        const cp437::Utf8Char decoded = cp437::decodeUtf8(text, at);
        if (!decoded.valid)
            return false;
        glyphs += decoded.value;
        // Advances by bytes, not characters: a two-byte sequence adds one glyph and moves on by 2.
        at += decoded.length;
    }
    return true;
}

// Keeps the number in the source with the text, since lines are regrouped by section before most
// errors are found.
struct Line {
    size_t number;
    std::string text;
};

std::vector<Line> splitLines(const std::string& source) {
    std::vector<Line> lines;
    std::istringstream in(source);
    std::string text;
    for (size_t number = 1; std::getline(in, text); ++number) {
        // With CRLF endings a leftover '\r' would keep "@text" from matching and add a cell to
        // every plane line.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        lines.push_back({number, text});
    }
    return lines;
}

// Only a '#' in the first column makes a comment; with a space before it, '#' can serve as a
// legend key.
bool isFiller(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos || text[0] == '#';
}

std::map<char, uint8_t> parseLegend(const std::vector<Line>& lines) {
    std::map<char, uint8_t> legend;
    for (const Line& line : lines) {
        if (isFiller(line.text))
            continue;
        // Fields past the second are ignored as a description: "W 0F  white on black" maps 'W' to
        // 0x0F. The key is measured in bytes, so a character outside ASCII is refused.
        std::istringstream fields(line.text);
        std::string key, hex;
        fields >> key >> hex;
        if (key.size() != 1 || key[0] == untouchedMark || hex.size() != 2 ||
            hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            fail(line.number,
                 "a legend entry is one character, then an attribute in two hex digits");
        // The digits were checked above, so stoi cannot throw and the value fits a byte. emplace
        // leaves an existing entry alone and reports it, which reveals the duplicate.
        if (!legend.emplace(key[0], uint8_t(std::stoi(hex, nullptr, 16))).second)
            fail(line.number, "'" + key + "' is in the legend twice");
    }
    return legend;
}

} // namespace

ArtScreen parseArt(const std::string& source) {
    const std::vector<Line> lines = splitLines(source);
    std::map<std::string, std::vector<Line>> sections;
    // Stays valid while sections grows, because inserting into a std::map does not move its
    // elements.
    std::vector<Line>* current = nullptr;
    int planeLinesLeft = -1; // -1 outside the planes, 0 after one
    for (const Line& line : lines) {
        const bool header = line.text == "@legend" || line.text == "@text" || line.text == "@attr";
        // Inside a plane, blank lines and lines starting with '#' are drawing, so they are stored
        // before the filler test can drop them.
        if (planeLinesLeft > 0) {
            if (header)
                fail(line.number, "the plane above has fewer than 25 lines");
            current->push_back(line);
            --planeLinesLeft;
            continue;
        }
        if (header) {
            // Must come before the [] below, which creates the section.
            if (sections.count(line.text))
                fail(line.number, line.text + " appears twice");
            current = &sections[line.text];
            planeLinesLeft = line.text == "@legend" ? -1 : artRows;
        } else if (!isFiller(line.text)) {
            if (current == nullptr || planeLinesLeft == 0)
                fail(line.number, "text outside the sections");
            current->push_back(line);
        }
    }
    for (const char* name : {"@legend", "@text", "@attr"})
        if (!sections.count(name))
            fail(lines.size(), std::string("no ") + name + " section");
    // Past this point both planes hold exactly 25 lines, which the indexing by row relies on.
    if (planeLinesLeft > 0)
        fail(lines.size(), "a plane has fewer than 25 lines");

    const std::map<char, uint8_t> legend = parseLegend(sections["@legend"]);
    const std::vector<Line>& text = sections["@text"];
    const std::vector<Line>& attrs = sections["@attr"];

    // Cells start as untouched, so the loop writes only the drawn ones.
    ArtScreen screen;
    std::u32string glyphs;
    for (int row = 0; row < artRows; ++row) {
        const Line& textLine = text[row];
        const Line& attrLine = attrs[row];
        if (!splitUtf8(textLine.text, glyphs))
            fail(textLine.number, "not UTF-8");
        // Text width counts code points and attribute width counts bytes, one per cell in either
        // plane.
        if (glyphs.size() > size_t(artColumns) || attrLine.text.size() > size_t(artColumns))
            fail(glyphs.size() > size_t(artColumns) ? textLine.number : attrLine.number,
                 "longer than 80 cells");
        bool untouchedSeen = false;
        for (int col = 0; col < artColumns; ++col) {
            const char key =
                size_t(col) < attrLine.text.size() ? attrLine.text[col] : untouchedMark;
            const char32_t glyph = size_t(col) < glyphs.size() ? glyphs[col] : U' ';
            const std::string where = "column " + std::to_string(col + 1);
            if (key == untouchedMark) {
                if (glyph != U' ')
                    fail(textLine.number, where + " is drawn but untouched in the attribute plane");
                untouchedSeen = true;
                continue;
            }
            // An image can only end a row early, never skip cells inside it.
            if (untouchedSeen)
                fail(attrLine.number, where + " follows an untouched cell of its row");
            const auto colour = legend.find(key);
            if (colour == legend.end())
                fail(attrLine.number,
                     where + ": '" + std::string(1, key) + "' is not in the legend");
            // A negative result means no such byte exists, so it must be caught before the cast to
            // uint8_t would turn it into a valid-looking one.
            const int ch = cp437::fromUnicode(glyph);
            if (ch < 0)
                fail(textLine.number, where + " has a glyph outside code page 437");
            screen[row * artColumns + col] = {true, uint8_t(ch), colour->second};
        }
    }
    return screen;
}
