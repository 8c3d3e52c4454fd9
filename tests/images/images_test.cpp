/*
 * Checks the two stored screens in two ways: a walk over their codes tests the form they are
 * stored in, and drawing them on the virtual screen tests what a user sees. The fixture fills the
 * screen with a marker cell before every test, so that cells an image skips can be told from
 * blanks it draws. The layout tests then read the screen back with columns and rows counted from
 * 1. Menu texts of the title screen are compared word for word; the heading and the closing
 * screen's entries are matched by pattern, so their wording is not fixed here.
 */
#include "image_walk.hpp"
#include "images/crunched_screen.hpp"
#include "images/images.hpp"
#include "platform/virtual_platform.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vp = virtualPlatform;

namespace {

struct Image {
    const char* name;
    const uint8_t* bytes;
    uint16_t length;
};

// The layout tests pick by position: 0 is the title screen, 1 the closing screen.
const Image images[] = {{"title", titleScreen, titleScreenLength},
                        {"closing", closingScreen, closingScreenLength}};

class ImagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vp::reset();
        fillScreen();
    }
    static void draw(const Image& image) {
        decodeCrunchedScreen(image.bytes, platform::screenBuffer(), image.length);
    }
    // Both bytes have to match the fill, so a blank that the image drew counts as touched.
    static bool untouched(int col, int row) {
        return vp::cellChar(col, row) == oldChar && vp::cellAttr(col, row) == oldAttr;
    }
    static void expectRowUntouched(int row, int fromCol = 1) {
        for (int col = fromCol; col <= platform::screenColumns; ++col)
            EXPECT_TRUE(untouched(col, row)) << "row " << row << " col " << col;
    }
    // Columns from.. of a row hold text in attr.
    static void expectCells(int row, int from, const std::string& text, uint8_t attr) {
        for (size_t i = 0; i < text.size(); ++i) {
            const int col = from + int(i);
            // char may be signed; the cast keeps a byte above 127 from turning negative in the
            // comparison.
            EXPECT_EQ(vp::cellChar(col, row), uint8_t(text[i])) << "row " << row << " col " << col;
            EXPECT_EQ(vp::cellAttr(col, row), attr) << "row " << row << " col " << col;
        }
    }
};

// In code page 437 these are the three shades and the full block.
bool isShadedBlock(uint8_t ch) {
    return ch == 176 || ch == 177 || ch == 178 || ch == 219;
}

} // namespace

TEST_F(ImagesTest, BothShareTheStoredForm) {
    for (const Image& image : images) {
        SCOPED_TRACE(image.name);
        const ImageWalk walk = walkImage(image.bytes, image.length);
        // Has to end the test on failure, as the lines below index the first two codes and the
        // last but one.
        ASSERT_GE(walk.codes.size(), 3u);
        EXPECT_EQ(walk.codes[0], 15);
        EXPECT_EQ(walk.codes[1], 16);
        // One for each row of the screen. The last one moves on to cell 2000, just past the end,
        // which is fine as long as nothing is drawn after it; the lastCell check below covers
        // that.
        EXPECT_EQ(walk.rowCodes, 25);
        // The walk leaves operands out, so this 0 is a code of its own and not the count of a
        // one-cell run.
        EXPECT_EQ(walk.codes.back(), 0);
        EXPECT_NE(walk.codes[walk.codes.size() - 2], 0) << "more than one final code";
        EXPECT_FALSE(walk.endsInsideCode);
        EXPECT_LT(walk.lastCell, platform::screenCells());
        for (uint8_t code : walk.codes)
            EXPECT_FALSE(code >= 27 && code <= 31) << "code " << int(code);
    }
}

TEST_F(ImagesTest, TitleScreenLayout) {
    draw(images[0]);
    // Taken after drawing, so that a failure below prints the screen as the image left it.
    SCOPED_TRACE(vp::screenText());
    for (int row : {1, 2, 3, 4, 5, 6, 12, 14, 17, 20, 21, 22, 23, 24, 25})
        expectRowUntouched(row);

    // The logo: block characters on rows 7 to 11.
    for (int row = 7; row <= 11; ++row) {
        int blocks = 0;
        for (int col = 1; col <= platform::screenColumns; ++col)
            blocks += vp::cellChar(col, row) >= 219 && vp::cellChar(col, row) <= 223;
        EXPECT_GT(blocks, 5) << "row " << row;
    }

    expectCells(13, 1, std::string(26, ' '), 0x08);
    // Spaced capitals over 29 columns: even positions hold a letter or a blank between words, odd
    // positions a blank.
    const std::string heading = vp::rowText(13, 27, 55);
    for (size_t i = 0; i < heading.size(); ++i)
        EXPECT_TRUE(i % 2 == 1 ? heading[i] == ' '
                               : (heading[i] >= 'A' && heading[i] <= 'Z') || heading[i] == ' ')
            << heading;
    // Tests the attribute, since heading was read from these same cells.
    expectCells(13, 27, heading, 0x0C);
    expectRowUntouched(13, 56);

    // The leading blanks still carry 0x0C, the colour the heading on row 13 ended in, because a
    // row code keeps the attribute. The text then switches to 0x0F; its 58 characters from column
    // 13 end in column 70.
    expectCells(15, 1, std::string(12, ' '), 0x0C);
    expectCells(15, 13, "Do you want to read the documentation with our own viewer,", 0x0F);
    expectRowUntouched(15, 71);
    expectCells(16, 1, std::string(12, ' '), 0x0F);
    expectCells(16, 13, "or create an ASCII file of the DoX in your current dir?", 0x0F);
    expectRowUntouched(16, 68);
    expectCells(18, 1, std::string(29, ' '), 0x0F);
    expectCells(18, 30, "Use our own viewer", 0x0F);
    expectRowUntouched(18, 48);
    expectCells(19, 1, std::string(30, ' '), 0x0F);
    expectCells(19, 31, "Create ASCII DoX", 0x0C);
    expectRowUntouched(19, 47);
}

TEST_F(ImagesTest, ClosingScreenLayout) {
    draw(images[1]);
    SCOPED_TRACE(vp::screenText());
    for (int row = 1; row <= 21; ++row) {
        for (int col = 1; col <= 71; ++col)
            EXPECT_FALSE(untouched(col, row)) << "row " << row << " col " << col;
        expectRowUntouched(row, 72);
        EXPECT_TRUE(isShadedBlock(vp::cellChar(9, row))) << "row " << row;
        EXPECT_TRUE(isShadedBlock(vp::cellChar(71, row))) << "row " << row;
    }
    for (int row = 22; row <= 25; ++row)
        expectRowUntouched(row);

    // Row 10: a rule, the yellow line, a rule.
    const std::string line = vp::rowText(10, 11, 69);
    // 0xC4 is the horizontal line of code page 437; skipping it and blanks from both ends leaves
    // the text.
    const size_t textStart = line.find_first_not_of("\xC4 ");
    const size_t textEnd = line.find_last_not_of("\xC4 ");
    ASSERT_NE(textStart, std::string::npos);
    EXPECT_NE(line.substr(0, textStart).find('\xC4'), std::string::npos) << line;
    EXPECT_NE(line.find('\xC4', textEnd), std::string::npos) << line;
    // Takes in the blanks between words, so the colour must hold from the first letter to the
    // last.
    for (size_t i = textStart; i <= textEnd; ++i)
        EXPECT_EQ(vp::cellAttr(11 + int(i), 10), 0x0E) << line;

    // Rows 12 to 19: "name [role] ──── name [role]".
    for (int row = 12; row <= 19; ++row) {
        const std::string entries = vp::rowText(row, 11, 69);
        // Each search starts where the one before ended, and a search from npos gives npos again.
        // So the one ASSERT on secondOpen covers a missing bracket at any of the three steps.
        const size_t firstOpen = entries.find('[');
        const size_t firstClose = entries.find(']', firstOpen);
        const size_t secondOpen = entries.find('[', firstClose);
        ASSERT_NE(secondOpen, std::string::npos) << entries;
        const size_t rule = entries.find("\xC4\xC4\xC4", firstClose);
        const size_t ruleEnd = entries.find_last_of('\xC4', secondOpen);
        EXPECT_GT(entries.find_first_not_of(' '), 0u) << entries;
        EXPECT_LT(entries.find_first_not_of(' '), firstOpen - 1) << "a name first: " << entries;
        EXPECT_LT(rule, secondOpen) << entries;
        // Leaves room for a blank, a name and a blank: with the rule ending at 30 the name can
        // start at 32, and the bracket may stand at 34 at the earliest.
        EXPECT_LT(ruleEnd + 2, secondOpen - 1) << "a name after the rule: " << entries;
        EXPECT_EQ(entries.find('[', secondOpen + 1), std::string::npos) << entries;
    }
}
