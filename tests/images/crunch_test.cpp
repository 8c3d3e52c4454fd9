/*
 * Checks the picture pipeline from both ends: crunching a screen into a byte image and decoding it
 * back, and parsing art source text into a screen. Random screens are crunched, decoded over noise
 * and compared cell by cell, then the image is walked to check its structure. Hand-written images
 * pin down the exact bytes chosen for small screens. The parser tests build a source with fixed
 * line positions, so that expected errors can name a line and column, and the last tests cover the
 * glyph and UTF-8 conversions that text relies on.
 */
#include "art.hpp"
#include "encoder.hpp"
#include "image_walk.hpp"
#include "images/crunched_screen.hpp"
#include "platform/cp437.hpp"
#include "platform/virtual_platform.hpp"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vp = virtualPlatform;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes rowCodes(int count) {
    // The parentheses matter: braces would be taken as a list of elements rather than a count and
    // a fill value.
    return Bytes(size_t(count), 24);
}

// Taking a by value lets a chain of sums extend its own temporary, and keeps x + x valid, since b
// is then never the vector being grown.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A screen whose first cells, in reading order, hold text in attr.
ArtScreen screenOf(const std::string& text, uint8_t attr = 0x0F, int firstCell = 0) {
    // Cells not written below keep their default, untouched state. Nothing checks the range, so
    // firstCell plus the text length must stay within the screen.
    ArtScreen screen;
    for (size_t i = 0; i < text.size(); ++i)
        screen[firstCell + i] = {true, uint8_t(text[i]), attr};
    return screen;
}

// Random screens with runs in them: every row touched up to a random
// column (none, all or some), cells often the same as the one before.
ArtScreen randomScreen(std::mt19937& random) {
    ArtScreen screen;
    // With a percentage of 0 to 99, the thresholds below give 20% empty rows, 30% full ones and
    // 50% ending at a column from 1 to 79.
    std::uniform_int_distribution<int> byte(0, 255), percent(0, 99), column(1, 79);
    // Declared outside the row loop, so a run can carry on from the end of one row into the next.
    ArtCell previous{true, uint8_t(byte(random)), uint8_t(byte(random))};
    for (int row = 0; row < artRows; ++row) {
        const int pick = percent(random);
        const int touched = pick < 20 ? 0 : pick < 50 ? artColumns : column(random);
        // Touched cells always start at column 0 without a gap, because crunchScreen throws on a
        // touched cell that follows an untouched one in its row.
        for (int col = 0; col < touched; ++col) {
            // Of 100 cells, about 35 repeat the previous one, 10 become a blank and 15 get a new
            // character, both in the same attribute, and 40 are wholly new.
            const int kind = percent(random);
            ArtCell cell = previous;
            if (kind >= 60)
                cell = {true, uint8_t(byte(random)), uint8_t(byte(random))};
            else if (kind >= 45)
                cell.ch = uint8_t(byte(random));
            else if (kind >= 35)
                cell.ch = ' ';
            screen[row * artColumns + col] = cell;
            previous = cell;
        }
    }
    return screen;
}

} // namespace

TEST(Crunch, DecodingGivesBackTheScreen) {
    // The fixed seed repeats the same screens on each run, but the standard leaves the
    // distributions' algorithm open, so another library may draw different ones.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 400; ++round) {
        const ArtScreen screen = randomScreen(random);
        const Bytes image = crunchScreen(screen);
        // The decoder takes the length as 16 bits, so a larger image would be cut short by the
        // cast below.
        ASSERT_LE(image.size(), 0xFFFFu);

        vp::reset();
        // Noise under the picture shows whether the decoder leaves untouched cells alone; over a
        // cleared buffer, a stray blank could go unnoticed.
        std::vector<uint8_t> before(2 * platform::screenCells());
        for (uint8_t& b : before)
            b = uint8_t(byte(random));
        uint8_t* cells = platform::screenBuffer();
        std::copy(before.begin(), before.end(), cells);
        decodeCrunchedScreen(image.data(), cells, uint16_t(image.size()));

        for (int i = 0; i < platform::screenCells(); ++i) {
            const ArtCell& want = screen[i];
            // The buffer holds two bytes a cell, character first and attribute second.
            const uint8_t ch = want.touched ? want.ch : before[2 * i];
            const uint8_t attr = want.touched ? want.attr : before[2 * i + 1];
            ASSERT_EQ(cells[2 * i], ch) << "round " << round << " cell " << i;
            ASSERT_EQ(cells[2 * i + 1], attr) << "round " << round << " cell " << i;
        }
        // The comparison above looks only at cells on the screen, so the walk is what catches
        // codes that run past its end.
        const ImageWalk walk = walkImage(image.data(), image.size());
        ASSERT_EQ(walk.rowCodes, 25) << "round " << round;
        ASSERT_LT(walk.lastCell, platform::screenCells()) << "round " << round;
        ASSERT_EQ(Bytes(image.begin(), image.begin() + 2), (Bytes{15, 16}));
        ASSERT_EQ(image.back(), 0);
    }
}

TEST(Crunch, PicksTheShortestCodes) {
    // 90 cells fill row 0 and ten cells of row 1; the expected image has one run with count byte
    // 89 and no row code between the rows.
    ArtScreen fullRowAndMore = screenOf(std::string(90, 'z'));
    ArtScreen third = screenOf("q", 0x0F, 2 * artColumns);
    ArtScreen twoRows = screenOf("ab");
    twoRows[artColumns] = {true, 'c', 0x0F};
    // A count byte is one less than the number of cells: 300 equal cells become 256 (255) plus 44
    // (43). On a tie plain characters win, so three letters stay literal and four become a run,
    // while blanks switch at three because their code takes two bytes. The row codes add up to 25
    // in each image, as with 'q' in row 2: two before it and 23 after.
    const struct {
        std::string label;
        ArtScreen screen;
        Bytes image;
    } cases[] = {
        {"nothing drawn", ArtScreen{}, Bytes{15, 16} + rowCodes(25) + Bytes{0}},
        {"three letters", screenOf("AAA"), Bytes{15, 16, 'A', 'A', 'A'} + rowCodes(25) + Bytes{0}},
        {"four letters", screenOf("AAAA"), Bytes{15, 16, 26, 3, 'A'} + rowCodes(25) + Bytes{0}},
        {"two blanks", screenOf("  "), Bytes{15, 16, ' ', ' '} + rowCodes(25) + Bytes{0}},
        {"three blanks", screenOf("   "), Bytes{15, 16, 25, 2} + rowCodes(25) + Bytes{0}},
        {"control character", screenOf("\x01"), Bytes{15, 16, 26, 0, 1} + rowCodes(25) + Bytes{0}},
        {"more than one run holds", screenOf(std::string(300, 'x')),
         Bytes{15, 16, 26, 255, 'x', 26, 43, 'x'} + rowCodes(25) + Bytes{0}},
        {"colours", screenOf("a", 0x1E), Bytes{15, 16, 14, 17, 'a'} + rowCodes(25) + Bytes{0}},
        {"blink", screenOf("a", 0x8F), Bytes{15, 16, 27, 'a'} + rowCodes(25) + Bytes{0}},
        {"a run goes on into the next row", fullRowAndMore,
         Bytes{15, 16, 26, 89, 'z'} + rowCodes(25) + Bytes{0}},
        {"untouched rows are skipped", third, Bytes{15, 16, 24, 24, 'q'} + rowCodes(23) + Bytes{0}},
        {"a short row", twoRows, Bytes{15, 16, 'a', 'b', 24, 'c'} + rowCodes(24) + Bytes{0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crunchScreen(c.screen), c.image) << c.label;
}

TEST(Crunch, RefusesACellAfterAnUntouchedOneInItsRow) {
    ArtScreen screen = screenOf("ab");
    // Cell 1 stays touched, which leaves a gap at the start of the row.
    screen[0].touched = false;
    EXPECT_THROW(crunchScreen(screen), std::invalid_argument);
}

namespace {

// An art source with this legend and these first lines of each plane.
std::string artSource(const std::vector<std::string>& text, const std::vector<std::string>& attrs,
                      const std::string& legend = "w 0F\nR 4c  light red on red\n") {
    std::string source = "# a test\n@legend\n" + legend + "\n@text\n";
    for (int row = 0; row < artRows; ++row)
        source += (size_t(row) < text.size() ? text[row] : "") + "\n";
    source += "@attr\n";
    for (int row = 0; row < artRows; ++row)
        source += (size_t(row) < attrs.size() ? attrs[row] : "") + "\n";
    return source;
}

} // namespace

TEST(ArtSource, ReadsBothPlanes) {
    // Columns count glyphs, not bytes: the first two glyphs take three bytes each in UTF-8, yet
    // the attributes line up one to one. The fifth column has no text and a dot, so it stays
    // untouched.
    const ArtScreen screen = parseArt(artSource({"█☺ é", "", "x"}, {"wRww.", "", "w"}));
    const ArtCell expected[] = {
        {true, 219, 0x0F}, {true, 1, 0x4C}, {true, ' ', 0x0F}, {true, 0x82, 0x0F}, {false, 0, 0}};
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(screen[col].touched, expected[col].touched) << col;
        EXPECT_EQ(screen[col].ch, expected[col].ch) << col;
        EXPECT_EQ(screen[col].attr, expected[col].attr) << col;
    }
    EXPECT_FALSE(screen[artColumns].touched);
    EXPECT_TRUE(screen[2 * artColumns].touched);
    EXPECT_EQ(screen[2 * artColumns].ch, 'x');
    // A text line shorter than its attributes ends in blanks.
    const ArtScreen padded = parseArt(artSource({"a"}, {"www"}));
    EXPECT_EQ(padded[2].ch, ' ');
    EXPECT_TRUE(padded[2].touched);
    // Windows line ends are fine.
    std::string crlf = artSource({"ab"}, {"ww"});
    // Each insertion pushes the newline to at + 1, so the search resumes at at + 2; starting any
    // earlier would find the same newline forever.
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.insert(at, "\r");
    EXPECT_EQ(parseArt(crlf)[1].ch, 'b');
}

TEST(ArtSource, ReportsWhereASourceIsWrong) {
    const std::string tooLong(81, 'a');
    std::string shortPlane = artSource({}, {});
    // The text lines are empty here, so this removes two bare newlines and keeps the one that puts
    // @attr on a line of its own. The plane is left with 23 lines.
    shortPlane.erase(shortPlane.find("@attr") - 3, 2); // two text lines fewer
    const struct {
        std::string label, source, message;
    } cases[] = {
        {"colour not in the legend", artSource({"ab"}, {"wx"}), "line 33: column 2: 'x' is not"},
        {"glyph outside the code page", artSource({"a€"}, {"ww"}), "line 7: column 2 has a glyph"},
        {"drawn where untouched", artSource({"ab"}, {"w."}), "line 7: column 2 is drawn but"},
        {"gap in a row", artSource({"a b"}, {"w.w"}), "line 33: column 3 follows an untouched"},
        {"text line too long", artSource({tooLong}, {}), "line 7: longer than 80"},
        {"attribute line too long", artSource({}, {tooLong}), "line 33: longer than 80"},
        {"not UTF-8", artSource({"a\xC3"}, {"ww"}), "line 7: not UTF-8"},
        {"legend entry without colour", artSource({}, {}, "w\n"), "line 3: a legend entry"},
        {"untouched mark in the legend", artSource({}, {}, ". 07\n"), "line 3: a legend entry"},
        {"legend key twice", artSource({}, {}, "w 0F\nw 07\n"),
         "line 4: 'w' is in the legend twice"},
        {"missing plane", "@legend\nw 0F\n@text\n" + std::string(25, '\n'), "no @attr section"},
        {"plane too short", shortPlane, "the plane above has fewer than 25 lines"},
        {"text after a plane", artSource({}, {}) + "stray\n", "text outside the sections"},
    };
    // Only a fragment of the message is compared, so its wording may grow around that. A wrongly
    // accepted source is recorded as a failure and the remaining cases still run.
    for (const auto& c : cases) {
        try {
            parseArt(c.source);
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const ArtError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.label << ": " << error.what();
        }
    }
}

TEST(ArtSource, EveryByteButZeroHasItsOwnGlyph) {
    // An int counter is needed, as a uint8_t would wrap from 255 to 0 and never end the loop.
    // Getting each byte back also proves that no two share a glyph.
    for (int b = 1; b < 256; ++b) {
        const char32_t glyph = cp437::toUnicode(static_cast<uint8_t>(b));
        EXPECT_EQ(cp437::fromUnicode(glyph), b) << b;
        const std::string utf8 = cp437::utf8(glyph);
        const cp437::Utf8Char back = cp437::decodeUtf8(utf8, 0);
        ASSERT_TRUE(back.valid) << b;
        EXPECT_EQ(back.value, glyph) << b;
        EXPECT_EQ(back.length, utf8.size()) << b;
    }
    // Zero is left out of the loop because it has no way back: the lookup answers -1, which no
    // byte can equal.
    EXPECT_EQ(cp437::fromUnicode(0), -1);
}

TEST(ArtSource, MalformedUtf8IsRefused) {
    // In order: an overlong form of zero, a surrogate, a value above 10FFFF, a sequence cut off
    // after two of its three bytes, and a continuation byte with no lead.
    for (const std::string bad :
         {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x94", "\x80"})
        EXPECT_FALSE(cp437::decodeUtf8(bad, 0).valid) << bad;
}
