/*
 * Builds document stores in memory and checks the line count, the last line's number and the text
 * that documentLine returns. A store is handed to useDocumentStore before openDocument reads it,
 * and has to stay alive while lines are read, since the pointers lead into it.
 */
#include "document/document.hpp"
#include "document_blob.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    return lines;
}

TEST(Document, CountsFollowTheLineCount) {
    struct Case {
        int lines;
        int16_t lastLine;
    };
    // lastLine is the count less one, so an empty document gives -1 and the loop over its lines
    // does not run.
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{22, 21}, Case{236, 235}}) {
        SCOPED_TRACE(c.lines);
        const std::vector<std::string> lines = numberedLines(c.lines);
        const std::vector<uint8_t> blob = buildStore(lines);
        useDocumentStore(blob.data());
        openDocument();
        EXPECT_EQ(lineCount, c.lines);
        EXPECT_EQ(lastLine, c.lastLine);
        for (int16_t i = 0; i <= lastLine; ++i) {
            EXPECT_EQ(documentLine(i), lines[i]);
        }
    }
}

TEST(Document, LinesAreReadInPlace) {
    const std::string longest(80, 'x');
    const std::vector<uint8_t> blob = buildStore({"first", "", longest, "\xDA\xC4\xBF", "last"});
    useDocumentStore(blob.data());
    openDocument();
    ASSERT_EQ(lineCount, 5);
    const char* base = reinterpret_cast<const char*>(blob.data());
    // This compares addresses, not text. The lines begin at offset 6, and "first" with its zero
    // byte takes six bytes, so the next line lies at 12.
    EXPECT_EQ(documentLine(0), base + 6);
    EXPECT_EQ(documentLine(1), base + 12); // an empty line is its zero byte
    EXPECT_STREQ(documentLine(1), "");
    EXPECT_EQ(documentLine(2), longest);
    EXPECT_EQ(documentLine(3), std::string("\xDA\xC4\xBF"));
    EXPECT_STREQ(documentLine(4), "last");
}

TEST(Document, OnlyTheLowHalfOfEachOffsetCounts) {
    const std::vector<std::string> lines = {"alpha", "", "gamma"};
    // These bits go into the upper 16 of an index entry and have to be ignored: 0xABCD0006 still
    // means offset 6.
    for (uint32_t highBits : {0x00010000u, 0xABCD0000u, 0xFFFF0000u}) {
        SCOPED_TRACE(highBits);
        const std::vector<uint8_t> blob = buildStore(lines, highBits);
        useDocumentStore(blob.data());
        openDocument();
        ASSERT_EQ(lineCount, 3);
        for (int16_t i = 0; i < 3; ++i) {
            EXPECT_EQ(documentLine(i), lines[i]);
        }
    }
}

} // namespace
