/*
 * Checks the arithmetic that window output rests on. screenCell and makeAttr come first, as plain
 * functions; the constructor, setBackground and gotoXY tests then cover the position and attribute
 * a window keeps, and the last test covers the bounds check on single cells. There is no fixture,
 * so the tests that read the virtual screen or its cursor reset it themselves.
 */
#include "platform/virtual_platform.hpp"
#include "screen/screen.hpp"
#include "screen/text_window.hpp"

#include <gtest/gtest.h>

namespace vp = virtualPlatform;

TEST(ScreenCell, LinearIndexWithoutBoundsTests) {
    // The index is (row - 1) * 80 + col - 1. Column 0 of row 2 therefore shares index 79 with
    // column 80 of row 1, and (0, 0) gives -81.
    const struct {
        int16_t col, row, index;
    } cases[] = {{1, 1, 0}, {80, 1, 79}, {1, 2, 80}, {80, 25, 1999}, {0, 2, 79}, {0, 0, -81}};
    for (const auto& c : cases)
        EXPECT_EQ(screenCell(c.col, c.row), c.index) << c.col << "," << c.row;
}

TEST(MakeAttr, ForegroundOrBackgroundShifted) {
    EXPECT_EQ(makeAttr(14, 1), 0x1E);
    EXPECT_EQ(makeAttr(15, 7), 0x7F);
    EXPECT_EQ(makeAttr(0, 7), 0x70);
    EXPECT_EQ(makeAttr(8, 7), 0x78);
    EXPECT_EQ(makeAttr(17, 0), 0x11); // unmasked: spills into the background
}

TEST(TextWindowConstructor, CentresWhenXIsZeroAndYIsNot) {
    // x is half the columns left over, rounded down: 80 - 39 = 41 gives 20. Width 79 is expected
    // at 1, though halving alone gives 0.
    const struct { int16_t width, x; } cases[] = {{40, 20}, {39, 20}, {22, 29}, {79, 1}, {80, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TextWindow(0, 5, c.width, 1, 0, 7).x, c.x) << "width " << c.width;

    // The edges lie outside the interior: right is 20 + 40 + 1 and bottom is 10 + 5 + 1. Writing
    // starts at the top left corner of the frame.
    TextWindow w(0, 10, 40, 5, 0, 7);
    EXPECT_EQ(w.right, 61);
    EXPECT_EQ(w.bottom, 16);
    EXPECT_EQ(w.writePos, screenCell(20, 10));
    EXPECT_EQ(w.attr, 0x70);
    EXPECT_EQ(w.slot, 0);

    TextWindow bar(0, 1, 80, 1, 0, 7);
    EXPECT_EQ(bar.x, 0);
    EXPECT_EQ(bar.right, 81);
    EXPECT_EQ(bar.bottom, 3);
}

TEST(TextWindowConstructor, ScreenWindowIsNotCentred) {
    // At 0, 0 window and screen coordinates are the same, with the edges just off the screen.
    TextWindow screen(0, 0, 80, 25, 0, 1);
    EXPECT_EQ(screen.x, 0);
    EXPECT_EQ(screen.right, 81);
    EXPECT_EQ(screen.bottom, 26);
    EXPECT_EQ(screen.attr, 0x10);
    EXPECT_EQ(screen.writePos, -81);
}

TEST(TextWindowSetBackground, KeepsOnlyTheForeground) {
    TextWindow w(5, 5, 10, 1, 14, 0);
    // The top bit belongs to the background half, so setBackground clears it too.
    w.attr = 0x8E;
    w.setBackground(0);
    EXPECT_EQ(w.attr, 0x0E);
    EXPECT_EQ(w.bg, 0);
    EXPECT_EQ(w.fg, 14);

    TextWindow screen(0, 0, 80, 25, 0, 1);
    screen.setBackground(0);
    EXPECT_EQ(screen.attr, 0x00);
}

TEST(TextWindowGotoXY, MovesCursorOnlyOnTheScreen) {
    vp::reset();
    TextWindow w(10, 5, 20, 3, 0, 7);
    w.gotoXY(3, 2);
    EXPECT_EQ(w.writePos, screenCell(13, 7));
    EXPECT_EQ(vp::cursorCol(), 13);
    EXPECT_EQ(vp::cursorRow(), 7);

    // The write position follows to cell 2732, past the last one, while the cursor stays where it
    // was.
    w.gotoXY(3, 30); // screen row 35
    EXPECT_EQ(w.writePos, screenCell(13, 35));
    EXPECT_EQ(vp::cursorCol(), 13);
    EXPECT_EQ(vp::cursorRow(), 7);
}

TEST(ScreenCells, OffScreenWritesAreDropped) {
    vp::reset();
    // Valid cells run from 0 to 1999, so -1 and 2000 are the nearest misses; reads outside give 0.
    setCell(-1, 'X', 0x1E);
    setCell(2000, 'X', 0x1E);
    setCell(1999, 'Z', 0x4F);
    EXPECT_EQ(vp::cellChar(80, 25), 'Z');
    EXPECT_EQ(vp::cellAttr(80, 25), 0x4F);
    EXPECT_EQ(cellChar(2000), 0);
    EXPECT_EQ(cellAttr(-5), 0);
}
