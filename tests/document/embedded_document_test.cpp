// The document built into the program: its figures, its store layout and
// the shape of its text. These are the only tests that depend on the shipped
// text; editing document.txt changes the figures, and every test here then
// says so and gives the new ones.
#include "document/document.hpp"
#include "document/document_store.hpp"
#include "shipped_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

class EmbeddedDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        lines = embeddedLines();
        const DocumentFigures figures = measureDocument(lines);
        ASSERT_EQ(figures, shippedFigures)
            << "the shipped document changed: its figures are " << figures
            << "; update them here and wherever the README or a man page states them";
    }
    std::vector<std::string> lines;
};

std::string frameEdge(char left, char right) {
    const std::string dashes(9, '\xC4');
    return left + dashes + std::string(59, ' ') + dashes + right;
}

TEST_F(EmbeddedDocument, StoreKeepsItsLayout) {
    EXPECT_EQ(lastLine, shippedFigures.lines - 1);

    // Each index entry lies just past the previous line's zero, and the line
    // area ends where the index begins.
    uint32_t expected = 6;
    for (int16_t i = 0; i < lineCount; ++i) {
        const uint32_t entry = storeWordAt(shippedFigures.indexOffset + 4 * i);
        ASSERT_EQ(entry, expected) << "line " << i;
        EXPECT_EQ(documentLine(i), reinterpret_cast<const char*>(docStore) + entry);
        expected += static_cast<uint32_t>(lines[i].size()) + 1;
    }
    EXPECT_EQ(expected, shippedFigures.indexOffset);

    // Past the blob, the store is as docpack leaves an empty one.
    for (std::size_t at = shippedFigures.indexOffset + 4 * shippedFigures.lines; at < 210000;
         ++at) {
        const uint8_t slabStart = at % 30000 == 0 ? static_cast<uint8_t>('1' + at / 30000) : 0;
        ASSERT_EQ(docStore[at], slabStart) << "offset " << at;
    }
    const std::string endItem("STOP\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(docStore) + 210000, 16), endItem);
}

TEST_F(EmbeddedDocument, TextKeepsItsRules) {
    const std::set<unsigned char> boxDrawing = {0xB3, 0xBF, 0xC0, 0xC4, 0xD9, 0xDA};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "ends in a blank";
        for (unsigned char byte : line) {
            // Box drawing belongs to the title block; the rest is printable ASCII.
            const bool printable = byte >= 32 && byte <= 126;
            EXPECT_TRUE(printable || (i < 13 && boxDrawing.count(byte))) << "byte " << int{byte};
        }
    }
}

TEST_F(EmbeddedDocument, TitleBlock) {
    ASSERT_GE(lines.size(), 13u);
    const std::string side = '\xB3' + std::string(77, ' ') + '\xB3';
    EXPECT_EQ(lines[0], frameEdge('\xDA', '\xBF'));
    EXPECT_EQ(lines[12], frameEdge('\xC0', '\xD9'));
    for (int i : {1, 2, 10, 11}) {
        EXPECT_EQ(lines[i], side) << "line " << i + 1;
    }
    for (int i : {4, 6, 8}) {
        EXPECT_EQ(lines[i], "") << "line " << i + 1;
    }
    for (int i : {3, 5, 7, 9}) {
        const std::string& title = lines[i];
        const std::size_t left = title.find_first_not_of(' ');
        ASSERT_NE(left, std::string::npos) << "line " << i + 1;
        const std::size_t right = 79 - title.size();
        EXPECT_LE(left > right ? left - right : right - left, 1u) << "line " << i + 1;
    }
}

TEST_F(EmbeddedDocument, TwelveSections) {
    auto isHeading = [](const std::string& line) {
        if (line.size() < 4 || line.rfind("  ", 0) != 0 || line.back() != ':') {
            return false;
        }
        for (char c : line.substr(2, line.size() - 3)) {
            if (!std::isupper(static_cast<unsigned char>(c)) && c != ' ') {
                return false;
            }
        }
        return true;
    };
    ASSERT_GT(lines.size(), 15u);
    EXPECT_TRUE(isHeading(lines[14])) << "the first section opens right after the title";
    int sections = 0;
    for (std::size_t i = 13; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
        if (line.empty()) {
            continue;
        }
        EXPECT_EQ(line.rfind("  ", 0), 0u) << "not indented by two";
        EXPECT_NE(line[2], ' ') << "indented by more than two";
        if (isHeading(line)) {
            ++sections;
            EXPECT_EQ(lines[i - 1], "");
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1], "  " + std::string(line.size() - 2, '~'));
        }
    }
    EXPECT_EQ(sections, 12);
    EXPECT_FALSE(lines.back().empty());
}

} // namespace
