/*
 * Draws short hand-written images onto the virtual screen and compares every cell with what the
 * codes should have produced. Each table row gives the image bytes and the spans they draw; the
 * screen is filled with oldChar and oldAttr before a row is decoded, so a stray write shows up as
 * well as a missing one. The three tests take whole images, images cut off by their length, and
 * images that run past the last cell. Fill, decoding and check all work on the platform's one
 * screen buffer, so they must run in that order.
 */
#include "image_walk.hpp"
#include "images/crunched_screen.hpp"
#include "platform/virtual_platform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp = virtualPlatform;

namespace {

// count cells from first (a linear cell index) on hold ch in attr.
struct Span {
    // Must lie within the screen, as expectScreen indexes its vectors with these unchecked.
    int first, count;
    uint8_t ch, attr;
};

// Checks every cell: those in the spans hold what the span says, all others
// are unchanged.
void expectScreen(const std::vector<Span>& spans, const std::string& label) {
    // Held as int so that a failure message prints numbers; a uint8_t would be streamed as a
    // character.
    std::vector<int> expectedChar(platform::screenCells(), oldChar);
    std::vector<int> expectedAttr(platform::screenCells(), oldAttr);
    for (const Span& s : spans)
        for (int i = s.first; i < s.first + s.count; ++i) {
            expectedChar[i] = s.ch;
            expectedAttr[i] = s.attr;
        }
    const uint8_t* cells = platform::screenBuffer();
    int wrong = 0;
    // Stops after five wrong cells, since a single row drawn in the wrong place could otherwise
    // give 80 failures or more.
    for (int i = 0; i < platform::screenCells() && wrong < 5; ++i)
        if (cells[2 * i] != expectedChar[i] || cells[2 * i + 1] != expectedAttr[i]) {
            ADD_FAILURE() << label << ": cell " << i << " holds " << int(cells[2 * i]) << "/"
                          << int(cells[2 * i + 1]) << ", expected " << expectedChar[i] << "/"
                          << expectedAttr[i];
            ++wrong;
        }
}

class DecoderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vp::reset();
        fillScreen();
    }
    // A cell takes two bytes, character then attribute, so firstCell 1999 starts at byte 3998. The
    // length is passed apart from the vector's own size, which lets a test announce fewer bytes
    // than it holds; it has to fit in 16 bits.
    void decode(const std::vector<uint8_t>& image, size_t length, size_t firstCell = 0) {
        decodeCrunchedScreen(image.data(), platform::screenBuffer() + 2 * firstCell,
                             uint16_t(length));
    }
};

std::vector<uint8_t> repeated(size_t count, uint8_t b) {
    // The parentheses matter: in braces the count and the byte would be taken as a list of
    // elements.
    return std::vector<uint8_t>(count, b);
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(DecoderTest, CodesOverAWholeImage) {
    // In the blink row 27 sets bit 7 and 20 puts 4 in the background, so 'a' gets 0xC0; 9 sets the
    // foreground for 0xC9, and the second 27 clears bit 7 again, leaving 0x49. A count operand is
    // one less than the cells drawn: 25, 255 gives 256 blanks, three rows and 16 cells.
    const struct {
        std::string label;
        std::vector<uint8_t> image;
        std::vector<Span> cells;
    } cases[] = {
        {"character before any colour code", {'A'}, {{0, 1, 'A', 0x00}}},
        {"foreground then background", {14, 17, 'x', 'y'}, {{0, 1, 'x', 0x1E}, {1, 1, 'y', 0x1E}}},
        {"one blank", {25, 0}, {{0, 1, ' ', 0}}},
        {"256 blanks run on through the rows", {15, 25, 255}, {{0, 256, ' ', 0x0F}}},
        {"run of a printable byte", {26, 2, 0x41}, {{0, 3, 0x41, 0}}},
        {"run is the way to a control character", {26, 0, 16}, {{0, 1, 16, 0}}},
        {"blink toggles and survives colour codes",
         {27, 20, 'a', 9, 'b', 27, 'c'},
         {{0, 1, 'a', 0xC0}, {1, 1, 'b', 0xC9}, {2, 1, 'c', 0x49}}},
        {"background code keeps foreground and blink", {27, 12, 23, 'a'}, {{0, 1, 'a', 0xFC}}},
        {"codes 28 to 31 change nothing", {7, 28, 29, 30, 31, 'z'}, {{0, 1, 'z', 0x07}}},
        {"row code after a full row goes to the next row",
         repeated(80, 'r') + std::vector<uint8_t>{24, 'n'},
         {{0, 80, 'r', 0}, {80, 1, 'n', 0}}},
        {"row code after a short row",
         {'a', 'b', 24, 'c'},
         {{0, 2, 'a', 0}, {1, 1, 'b', 0}, {80, 1, 'c', 0}}},
        {"two row codes leave a row untouched",
         {'a', 24, 24, 'b'},
         {{0, 1, 'a', 0}, {160, 1, 'b', 0}}},
        {"row code keeps the attribute", {3, 24, 'q'}, {{80, 1, 'q', 0x03}}},
        {"a cell in column 80 is followed by the next row",
         {25, 78, 'x', 'y'},
         {{0, 79, ' ', 0}, {79, 1, 'x', 0}, {80, 1, 'y', 0}}},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, so each table row needs a fresh fill of its own.
        fillScreen();
        decode(c.image, c.image.size());
        expectScreen(c.cells, c.label);
    }
}

TEST_F(DecoderTest, NeverTakesAByteBeyondTheLength) {
    const struct {
        std::string label;
        std::vector<uint8_t> image;
        // What the decoder is told, while the vector may go on past it. With {'a', 25, 9} and
        // length 2 the count 9 lies outside, and taking it would draw ten blanks.
        size_t length;
        std::vector<Span> cells;
    } cases[] = {
        {"length 0 draws nothing", {15, 'A', 'B'}, 0, {}},
        {"bytes past the length are not read",
         {'a', 'b', 'c'},
         2,
         {{0, 1, 'a', 0}, {1, 1, 'b', 0}}},
        {"blank run cut before its count", {'a', 25, 9}, 2, {{0, 1, 'a', 0}}},
        {"run cut before its count", {'a', 26, 9, 'x'}, 2, {{0, 1, 'a', 0}}},
        {"run cut before its character", {'a', 26, 9, 'x'}, 3, {{0, 1, 'a', 0}}},
    };
    for (const auto& c : cases) {
        fillScreen();
        decode(c.image, c.length);
        expectScreen(c.cells, c.label);
    }
}

// The virtual screen is a heap block of exactly 2000 cells, so a write past
// it is caught by AddressSanitizer as well as by these checks.
TEST_F(DecoderTest, DropsCellsBeyondTheScreen) {
    // In the first row 24 row codes lead to cell 24 * 80 = 1920, so 80 of the 256 blanks fit and
    // the 'x' after them is dropped too. In the last row the hundred 0 codes set black and draw
    // nothing; z then takes cells 0 to 255 and w cells 256 to 555.
    const struct {
        std::string label;
        std::vector<uint8_t> image;
        size_t firstCell;
        std::vector<Span> cells;
    } cases[] = {
        {"a run from row 25 stops at the last cell",
         repeated(24, 24) + std::vector<uint8_t>{25, 255, 'x'},
         0,
         {{1920, 80, ' ', 0}}},
        {"rows below the screen draw nothing",
         repeated(30, 24) + std::vector<uint8_t>{'x', 26, 255, 'y'},
         0,
         {}},
        {"a run from the last cell", {26, 255, '#'}, 1999, {{1999, 1, '#', 0}}},
        {"characters after the last cell",
         {'a', 'b', 'c'},
         1998,
         {{1998, 1, 'a', 0}, {1999, 1, 'b', 0}}},
        {"a long image of runs",
         repeated(100, 0) + std::vector<uint8_t>{26, 255, 'z'} + repeated(300, 'w'),
         0,
         {{0, 256, 'z', 0}, {256, 300, 'w', 0}}},
    };
    for (const auto& c : cases) {
        fillScreen();
        decode(c.image, c.image.size(), c.firstCell);
        expectScreen(c.cells, c.label);
    }

    // Many full runs, far more than the screen holds.
    std::vector<uint8_t> flood;
    // Asks for 200 * 256 = 51200 cells in 600 bytes, while the screen has 2000.
    for (int i = 0; i < 200; ++i)
        flood = flood + std::vector<uint8_t>{26, 255, '%'};
    fillScreen();
    decode(flood, flood.size());
    expectScreen({{0, platform::screenCells(), '%', 0}}, "flood");
}
