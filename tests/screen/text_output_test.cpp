/*
 * Writes through TextWindow and reads the result back from the virtual screen's cells. A window's
 * column and row are added to its x and y to give the screen cell, and the write position carries
 * on from one output call to the next. Column 0 is the special case to watch: putChar continues at
 * the write position, the text writers centre, and putCharColoured takes it as the column it is.
 * Text is not clipped to its window, but what falls off the screen is dropped.
 */
#include "platform/virtual_platform.hpp"
#include "screen/screen.hpp"
#include "screen/text_window.hpp"
#include "virtual_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vp = virtualPlatform;
using namespace std::string_literals;

namespace {

class TextOutputTest : public VirtualScreenTest {};

TEST_F(TextOutputTest, PutCharAtColumnZeroContinuesAtTheWritePosition) {
    TextWindow w(10, 5, 20, 3, 14, 1);
    // Window column 4, row 2 is screen column 10 + 4 = 14, row 5 + 2 = 7.
    w.gotoXY(4, 2);
    w.putChar('a', 0, 9); // the row plays no part
    w.putChar('b', 0, 1);
    EXPECT_EQ(vp::cellChar(14, 7), 'a');
    EXPECT_EQ(vp::cellChar(15, 7), 'b');
    EXPECT_EQ(vp::cellAttr(15, 7), 0x1E);

    // Past column 80 it goes on at column 1 of the next row.
    ScreenWindow.gotoXY(80, 3);
    // The write position is a linear cell index, so stepping from 239 to 240 is all it takes to
    // reach the next row.
    ScreenWindow.putChar('x', 0, 0);
    EXPECT_EQ(vp::cellChar(80, 3), 'x');
    EXPECT_EQ(ScreenWindow.writePos, screenCell(1, 4));
}

TEST_F(TextOutputTest, PutCharColouredTakesColumnZeroLiterally) {
    TextWindow w(10, 5, 20, 3, 14, 1);
    // Column 0 lands on the window's left edge, screen column 10. The colours hold for this
    // character alone, but the write position still moves past it.
    w.putCharColoured('s', 0, 1, 15, 4);
    EXPECT_EQ(vp::cellChar(10, 6), 's');
    EXPECT_EQ(vp::cellAttr(10, 6), 0x4F);
    EXPECT_EQ(w.attr, 0x1E);
    EXPECT_EQ(w.writePos, screenCell(11, 6));
}

TEST_F(TextOutputTest, RecolourSetsTheBackgroundOfARun) {
    // The high four bits are replaced whole and the low four kept: 0x9E with 1 loses its top bit
    // and becomes 0x1E, and 12 fills all four bits to give 0xC7.
    const struct {
        uint8_t before;
        int16_t colour;
        uint8_t after;
    } cases[] = {{0x1E, 4, 0x4E}, {0x9E, 1, 0x1E}, {0x07, 12, 0xC7}};
    for (const auto& c : cases) {
        TextWindow w(0, 0, 80, 25, 0, 1);
        setCell(screenCell(5, 20), 'q', c.before);
        w.recolour(5, 20, c.colour, 1);
        EXPECT_EQ(vp::cellAttr(5, 20), c.after) << int(c.before) << " with " << c.colour;
        EXPECT_EQ(vp::cellChar(5, 20), 'q');
    }

    // A count runs on across the row; a count of 0 or less changes nothing.
    TextWindow pane(0, 3, 80, 20, 15, 0);
    const int16_t writePos = pane.writePos;
    // Window row 1 is screen row 4, and the run of 80 ends exactly at its last column, so row 5
    // shows any overrun. Unlike the writers, recolour leaves the write position alone.
    pane.recolour(1, 1, 2, 80);
    pane.recolour(1, 2, 2, 0);
    pane.recolour(1, 2, 2, -1);
    for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(vp::cellAttr(col, 4), 0x20) << col;
        EXPECT_EQ(vp::cellAttr(col, 5), 0x00) << col;
    }
    EXPECT_EQ(vp::cellAttr(1, 5), 0x00);
    EXPECT_EQ(pane.writePos, writePos);
}

TEST_F(TextOutputTest, CentreColumn) {
    // The column is (width - length) / 2 + 1, rounded down before the 1 is added: 40 and 33 give 7
    // / 2 = 3, so column 4. An empty text gets the column just right of the middle.
    const struct {
        int16_t width, length, column;
    } cases[] = {{40, 32, 5}, {40, 33, 4}, {40, 22, 10}, {39, 39, 1}, {40, 0, 21}, {41, 0, 21}};
    for (const auto& c : cases) {
        TextWindow w(1, 1, c.width, 1, 0, 7);
        const std::string text(static_cast<size_t>(c.length), 'x');
        EXPECT_EQ(w.centreColumn(text.c_str()), c.column) << c.width << "/" << c.length;
    }
}

TEST_F(TextOutputTest, WriteCentresAtColumnZeroAndDoesNotClip) {
    TextWindow w(20, 10, 40, 3, 14, 1);
    // 32 letters in a width of 40 start at window column 5, so they cover screen columns 25 to 56;
    // the cells on either side must stay empty.
    w.write(std::string(32, 'm').c_str(), 0, 1);
    EXPECT_EQ(vp::rowText(11, 24, 26), std::string(1, '\0') + "mm");
    EXPECT_EQ(vp::cellAttr(25, 11), 0x1E);
    EXPECT_EQ(vp::cellChar(56, 11), 'm');
    EXPECT_EQ(vp::cellChar(57, 11), 0);

    // Past the window's right side and past column 80 the text goes on.
    TextWindow narrow(70, 1, 5, 1, 7, 0);
    // The window's interior ends at screen column 75. Ten letters reach column 80 and the other
    // four wrap to the row below.
    narrow.write("abcdefghijklmn", 1, 1);
    EXPECT_EQ(vp::rowText(2, 71, 80), "abcdefghij");
    EXPECT_EQ(vp::rowText(3, 1, 4), "klmn");

    // An empty text writes nothing and keeps the write position.
    const int16_t pos = w.writePos;
    w.write("", 3, 2);
    EXPECT_EQ(w.writePos, pos);
}

TEST_F(TextOutputTest, WriteColouredUsesTheGivenColours) {
    TextWindow w(20, 10, 40, 3, 14, 1);
    w.writeColoured("hi", 0, 2, 15, 4);
    EXPECT_EQ(vp::rowText(12, 40, 41), "hi");
    EXPECT_EQ(vp::cellAttr(40, 12), 0x4F);
    EXPECT_EQ(vp::cellAttr(41, 12), 0x4F);
    EXPECT_EQ(w.attr, 0x1E);
}

TEST_F(TextOutputTest, OutputOffTheScreenIsDropped) {
    TextWindow low(5, 24, 10, 5, 7, 0);
    // These three calls aim at cells 2085, -555 and 2245, on both sides of the valid 0 to 1999.
    // The whole buffer is compared, so a write that wrapped round to some other cell would show as
    // well.
    low.write("dropped", 1, 3); // screen row 27
    low.putCharColoured('z', 1, -30, 7, 0);
    low.recolour(1, 5, 4, 10);
    const uint8_t* cells = platform::screenBuffer();
    EXPECT_EQ(std::vector<uint8_t>(cells, cells + 2 * platform::screenCells()),
              std::vector<uint8_t>(2 * platform::screenCells(), 0));
}

TEST_F(TextOutputTest, WritePaddedFillsUpToTheFieldWidth) {
    // The field width counts the text: 8 leaves five fill cells after "abc", while 3 and 2 leave
    // none, and a field shorter than the text does not cut it. The s suffix keeps the zero bytes,
    // at which a plain C string would end.
    const struct {
        int16_t fieldWidth;
        uint8_t fill;
        std::string shown; // columns 4 to 13
    } cases[] = {
        {8, lightShade, "\0abc\xB0\xB0\xB0\xB0\xB0\0"s},
        {3, lightShade, "\0abc\0\0\0\0\0\0"s},
        {2, lightShade, "\0abc\0\0\0\0\0\0"s},
        {6, ' ', "\0abc   \0\0\0"s},
    };
    for (const auto& c : cases) {
        // The cases share the same cells, and those past the field are expected to be zero, so the
        // last case's output has to go.
        vp::reset();
        TextWindow w(0, 0, 80, 25, 14, 1);
        w.writePadded("abc", 5, 2, c.fieldWidth, c.fill);
        EXPECT_EQ(vp::rowText(2, 4, 13), c.shown) << c.fieldWidth;
        EXPECT_EQ(vp::cellAttr(6, 2), 0x1E);
    }
}

TEST_F(TextOutputTest, WritePaddedAtColumnZeroFillsAfterTheCentredText) {
    TextWindow w(20, 10, 40, 3, 14, 1);
    // Only the four letters are centred; centring all six cells would start one column earlier.
    w.writePadded("abcd", 0, 1, 6, '-');
    // Centred at window column 19, screen column 39.
    EXPECT_EQ(vp::rowText(11, 38, 45), std::string(1, '\0') + "abcd--" + '\0');
}

struct CodedCell {
    int col;
    char ch;
    uint8_t attr;
};

TEST_F(TextOutputTest, WriteCodedColoursWhatFollowsEachCode) {
    // A bar and the two characters after it set the foreground until the next code. The pair is
    // read as a number up to the first character that doesn't fit: "4x" is 4, " 7" is 7, "x4" is
    // 0. Values are not cut to four bits: 36 is 0x24, which over background 1 gives 0x34, and -1
    // sets every bit. 16 comes out as foreground 0 with the top bit set.
    const struct {
        const char* text;
        int16_t bg;
        std::vector<CodedCell> cells; // screen row 2 of a window at 0, 1
    } cases[] = {
        {"|14AB|12C", 1, {{1, 'A', 0x1E}, {2, 'B', 0x1E}, {3, 'C', 0x1C}}},
        {"D", 1, {{1, 'D', 0x13}}}, // the window's own foreground, nothing carried over
        {"A|16B", 7, {{1, 'A', 0x73}, {2, 'B', 0xF0}}},
        {"|xyZ", 7, {{1, 'Z', 0x70}}},
        {"|04a|4xb| 7c|x4d", 0, {{1, 'a', 0x04}, {2, 'b', 0x04}, {3, 'c', 0x07}, {4, 'd', 0x00}}},
        {"|+9e|-1f|36g", 1, {{1, 'e', 0x19}, {2, 'f', 0xFF}, {3, 'g', 0x34}}},
    };
    for (const auto& c : cases) {
        vp::reset();
        TextWindow w(0, 1, 80, 1, 3, c.bg);
        w.writeCoded(c.text, 1, 1);
        for (const auto& cell : c.cells) {
            EXPECT_EQ(vp::cellChar(cell.col, 2), cell.ch) << c.text << " col " << cell.col;
            EXPECT_EQ(vp::cellAttr(cell.col, 2), cell.attr) << c.text << " col " << cell.col;
        }
        const int shown = static_cast<int>(c.cells.size());
        // Codes take up no cells: the nine characters of "|14AB|12C" fill three, and the write
        // position ends at column 4. The window's own attribute must come through unchanged.
        EXPECT_EQ(vp::cellChar(shown + 1, 2), 0) << c.text;
        EXPECT_EQ(w.writePos, screenCell(static_cast<int16_t>(shown + 1), 2)) << c.text;
        EXPECT_EQ(w.attr, makeAttr(3, c.bg));
    }
}

TEST_F(TextOutputTest, WriteCodedCentresOnTheVisibleLength) {
    TextWindow w(20, 10, 40, 3, 7, 1);
    // Five visible letters start at window column 18, screen column 38. Counting the code too
    // would give 37, which is why that cell is checked.
    w.writeCoded("|14Hello", 0, 2);
    EXPECT_EQ(vp::rowText(12, 38, 43), "Hello" + std::string(1, '\0'));
    EXPECT_EQ(vp::cellAttr(38, 12), 0x1E);
    EXPECT_EQ(vp::cellChar(37, 12), 0);
}

TEST_F(TextOutputTest, WriteCodedWithoutBarsMatchesWriteColoured) {
    TextWindow w(3, 3, 30, 2, 11, 5);
    w.writeCoded("plain text", 2, 1);
    w.writeColoured("plain text", 2, 2, 11, 5);
    for (int col = 5; col <= 14; ++col) {
        EXPECT_EQ(vp::cellChar(col, 4), vp::cellChar(col, 5)) << col;
        EXPECT_EQ(vp::cellAttr(col, 4), vp::cellAttr(col, 5)) << col;
    }
}

TEST_F(TextOutputTest, WriteCodedStopsAtTheZeroAfterACutCode) {
    // Exact-size heap copies, so that a read past the zero is caught.
    for (const char* text : {"ab|", "ab|1", "|"}) {
        vp::reset();
        const size_t size = std::strlen(text) + 1;
        std::vector<char> exact(text, text + size);
        TextWindow w(0, 0, 80, 25, 7, 0);
        w.writeCoded(exact.data(), 1, 1);
        // Expects the text before the bar, then zeros up to three cells, so a cut code shows
        // nothing itself.
        EXPECT_EQ(vp::rowText(1, 1, 3), std::string(text).substr(0, std::string(text).find('|')) +
                                            std::string(3 - std::string(text).find('|'), '\0'))
            << text;
    }
}

} // namespace
