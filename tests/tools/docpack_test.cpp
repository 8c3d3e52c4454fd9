/*
 * Calls the functions behind docpack directly on strings and byte vectors, without starting the
 * program or touching a file. Text goes in at readDocument, which gives code page 437 lines, or at
 * packDocument, which gives a store; both report faults through a vector that the caller passes
 * in. Stores made this way are then set between filler bytes, whole or damaged, to check that
 * findStores returns the offsets of the complete ones. Most tests run a table of cases, with
 * SCOPED_TRACE naming the one that failed.
 */
#include "elf_file.hpp"
#include "fake_elf.hpp"
#include "pack.hpp"
#include "visible_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixes the document's name, which is why the expected messages start with "doc.txt:".
DocumentLines read(std::string_view text, std::vector<std::string>& errors) {
    return readDocument(text, "doc.txt", errors);
}

// Reads four bytes, lowest first; at + 3 must lie inside the vector. The top byte is cast before
// the shift because it would otherwise be an int, and a value from 0x80 up would be shifted out of
// its range.
uint32_t read32(const std::vector<uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(DocpackRead, SplitsLinesAndConvertsToCodePage437) {
    struct Case {
        std::string text;
        DocumentLines lines;
    };
    // A line feed ends a line and does not start another: "\n" is one empty line, and
    // "one\n\nthree\n" is three lines, not four. Text after the last line feed still counts as a
    // line. The no-break space has a form of its own, 0xFF.
    const std::vector<Case> cases = {
        {"", {}},
        {"\n", {""}},
        {"one\n\nthree\n", {"one", "", "three"}},
        {"no final line end", {"no final line end"}},
        {"┌─┐│└┘\n", {"\xDA\xC4\xBF\xB3\xC0\xD9"}},
        {"Café ½ ░▒▓ ⌂ ß π ■\u00A0", {"Caf\x82 \xAB \xB0\xB1\xB2 \x7F \xE1 \xE3 \xFE\xFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        EXPECT_EQ(read(c.text, errors), c.lines);
        EXPECT_TRUE(errors.empty());
    }
}

TEST(DocpackRead, LinesOfEightyCharactersFit) {
    // Columns count characters, not bytes: 80 box-drawing characters are
    // 240 bytes of UTF-8.
    std::string boxes;
    for (int i = 0; i < 80; ++i) {
        boxes += "─";
    }
    std::vector<std::string> errors;
    // Both lines are exactly at the limit, one with a byte per character and one with three, so a
    // limit counted in bytes would refuse the second.
    const DocumentLines lines = read(std::string(80, 'x') + "\n" + boxes + "\n", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string(80, '\xC4'));
}

TEST(DocpackRead, NamesFileLineAndColumnOfEachFault) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The column is that of the first bad character, and for broken UTF-8 the first byte of the
    // sequence is named. C1 A1 would be an overlong 'a', ED A0 80 a surrogate, and E2 94 lacks its
    // third byte. The text with a zero in it is given its length of 6, since a plain literal would
    // end at the zero.
    const std::vector<Case> cases = {
        {"fine\n" + std::string(81, 'x') + "\n",
         "doc.txt:2:81: the line is longer than 80 characters"},
        {"a\tb\n", "doc.txt:1:2: the line holds a tab; use spaces"},
        {"dos line\r\n", "doc.txt:1:9: the line holds a carriage return; save the file with plain "
                         "line feeds as line ends"},
        {"bell\a\n", "doc.txt:1:5: the line holds the control character U+0007"},
        {"del\x7F\n", "doc.txt:1:4: the line holds the control character U+007F"},
        {std::string("nul\0x\n", 6), "doc.txt:1:4: the line holds the control character U+0000"},
        {"\n\n  price 5 €\n", "doc.txt:3:11: '€' (U+20AC) has no code page 437 form"},
        {"ok ☺ no\n", "doc.txt:1:4: '☺' (U+263A) has no code page 437 form"},
        // Control and format characters are named, never quoted raw.
        {"\xEF\xBB\xBFtext\n", "doc.txt:1:1: U+FEFF has no code page 437 form"},
        {"csi \xC2\x9B"
         "31m\n",
         "doc.txt:1:5: U+009B has no code page 437 form"},
        {"ab\xE2\x80\xAE"
         "cd\n",
         "doc.txt:1:3: U+202E has no code page 437 form"},
        {"zero\xE2\x80\x8Bwidth\n", "doc.txt:1:5: U+200B has no code page 437 form"},
        {"tag \xF3\xA0\x80\x81\n", "doc.txt:1:5: U+E0001 has no code page 437 form"},
        {"latin1 caf\xE9\n", "doc.txt:1:11: invalid UTF-8 (byte 0xE9)"},
        {"overlong \xC1\xA1\n", "doc.txt:1:10: invalid UTF-8 (byte 0xC1)"},
        {"surrogate \xED\xA0\x80\n", "doc.txt:1:11: invalid UTF-8 (byte 0xED)"},
        {"cut off \xE2\x94", "doc.txt:1:9: invalid UTF-8 (byte 0xE2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        read(std::string_view(c.text.data(), c.text.size()), errors);
        // Exactly one message: the bytes left over from a broken sequence, such as the A1 after
        // C1, must not be reported again.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.error);
    }
}

// Reading goes on after a bad line, so the user sees all faults in one run. The line of 90
// characters gives a single message, at column 81, and not one for each character too many.
TEST(DocpackRead, ReportsEveryBadLine) {
    std::vector<std::string> errors;
    const DocumentLines lines = read("good\n\tone\ngood\n" + std::string(90, 'y') + "\n", errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("doc.txt:2:1:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("doc.txt:4:81:", 0), 0u);
}

TEST(DocpackStore, HoldsTheBlobThenTheSlabLayout) {
    std::vector<std::string> errors;
    const std::vector<uint8_t> store = packDocument("ab\n\n\xE2\x94\x80\n", "doc.txt", errors);
    ASSERT_TRUE(errors.empty());
    // Seven slabs of 30000 bytes and an end item of 16.
    ASSERT_EQ(store.size(), 210016u);
    // Header, lines "ab", "" and "\xC4", then the index 6, 9, 10.
    const std::vector<uint8_t> blob = {12, 0, 0, 0, 3, 0, 'a', 'b', 0,  0, 0xC4, 0,
                                       6,  0, 0, 0, 9, 0, 0,   0,   10, 0, 0,    0};
    EXPECT_EQ(std::vector<uint8_t>(store.begin(), store.begin() + 24), blob);
    for (std::size_t at = blob.size(); at < 210000; ++at) {
        // Slabs after the first start with their digit: offset 30000 holds '2' and 180000 holds
        // '7'. The blob covers the start of slab 1, so no digit is expected there.
        const uint8_t expected = at % 30000 == 0 ? static_cast<uint8_t>('1' + at / 30000) : 0;
        ASSERT_EQ(store[at], expected) << "offset " << at;
    }
    // The length 16 is passed because the string would otherwise end at the first zero after STOP.
    EXPECT_EQ(std::string(store.begin() + 210000, store.end()),
              std::string("STOP\0\0\0\0\0\0\0\0\0\0\0\0", 16));
}

TEST(DocpackStore, EmptyDocumentIsAHeaderAlone) {
    std::vector<std::string> errors;
    const std::vector<uint8_t> store = packDocument("", "doc.txt", errors);
    ASSERT_EQ(store.size(), 210016u);
    // With no lines the index offset points just past the six-byte header, and the line count in
    // bytes 4 and 5 is zero.
    EXPECT_EQ(read32(store, 0), 6u);
    EXPECT_EQ(store[4] | store[5] << 8, 0);
}

// Lines of 79 characters take 80 bytes plus 4 of index each.
std::string linesOf79(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Each line repeats one letter, which moves on with the line number, so a single byte of
        // the store tells which line it came from, give or take a multiple of 26.
        text += std::string(79, 'a' + i % 26) + "\n";
    }
    return text;
}

TEST(DocpackStore, BlobMustFitSixtyFourKibibytes) {
    // 780 lines: 6 + 780 * 84 = 65526 bytes, the largest that still fits
    // whole lines of this length; one line more does not.
    std::vector<std::string> errors;
    const std::vector<uint8_t> largest = packDocument(linesOf79(780), "doc.txt", errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(read32(largest, 0), 6u + 780 * 80);
    EXPECT_EQ(largest[30000], 'a' + 374 % 26) << "a large blob runs on into slab 2";

    // 6 + 781 * 84 = 65610 bytes, over the limit by 74. The same error vector is used again, as it
    // was found empty above.
    const std::vector<uint8_t> tooLarge = packDocument(linesOf79(781), "doc.txt", errors);
    EXPECT_TRUE(tooLarge.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "doc.txt:781: the document does not fit the 65536 bytes that the "
                         "viewer can address; it outgrows them at this line");
}

TEST(DocpackStore, ReadingStopsWhereTheDocumentOutgrowsTheBlob) {
    // Any line takes at least its zero and its index entry, good or bad: 6 +
    // 13107 * 5 bytes is more than 64 KiB, so reading ends at line 13107
    // however long the text goes on, with one message for each bad line
    // before it.
    for (const std::string line : {"", "\t"}) {
        SCOPED_TRACE(line);
        std::string text;
        for (int i = 0; i < 200000; ++i) {
            text += line + "\n";
        }
        std::vector<std::string> errors;
        EXPECT_TRUE(packDocument(text, "doc.txt", errors).empty());
        ASSERT_EQ(errors.size(), line.empty() ? 1u : 13107u);
        EXPECT_EQ(errors.back().rfind("doc.txt:13107: the document does not fit", 0), 0u)
            << errors.back();
    }
}

// An empty vector is the sign of failure: one bad line is enough, and no store is made from the
// good ones.
TEST(DocpackStore, BrokenLineMeansNoStore) {
    std::vector<std::string> errors;
    EXPECT_TRUE(packDocument("good\nbad\t\n", "doc.txt", errors).empty());
    EXPECT_EQ(errors.size(), 1u);
}

// For texts that must pack without a fault; a message here means that the test's own input is
// wrong.
std::vector<uint8_t> storeFor(std::string_view text) {
    std::vector<std::string> errors;
    std::vector<uint8_t> store = packDocument(text, "doc.txt", errors);
    EXPECT_TRUE(errors.empty());
    return store;
}

// The first store starts at 1000, and each is followed by 777 filler bytes. That odd number puts a
// second store at the odd offset 211793, so a search that tried aligned offsets alone would miss
// it.
std::vector<uint8_t> programAround(const std::vector<std::vector<uint8_t>>& stores) {
    std::vector<uint8_t> program(1000, 0x90);
    for (const std::vector<uint8_t>& store : stores) {
        program.insert(program.end(), store.begin(), store.end());
        program.insert(program.end(), 777, 0x5A);
    }
    return program;
}

TEST(DocpackFind, FindsEveryCompleteStore) {
    const std::vector<uint8_t> small = storeFor("small\n");
    const std::vector<uint8_t> large = storeFor(linesOf79(780));
    EXPECT_EQ(findStores(programAround({})), std::vector<std::size_t>{});
    EXPECT_EQ(findStores(programAround({small})), std::vector<std::size_t>{1000});
    // The large blob covers the digit of slab 2, so the search cannot insist on finding a digit at
    // the start of every slab.
    EXPECT_EQ(findStores(programAround({large})), std::vector<std::size_t>{1000});
    EXPECT_EQ(findStores(programAround({small, large})),
              (std::vector<std::size_t>{1000, 1000 + 210016 + 777}));
}

TEST(DocpackFind, IgnoresDamagedStores) {
    const std::vector<uint8_t> store = storeFor("small\n");
    struct Case {
        const char* what;
        std::size_t at;
        uint8_t value;
    };
    // Each case changes one byte. Offset 90000 should hold '4'; 20000 lies far beyond the 16-byte
    // blob of "small"; setting byte 2 raises the index offset from 12 to 65548.
    for (const Case& c : {Case{"slab digit", 90000, '9'}, Case{"zero after the blob", 20000, 1},
                          Case{"end item", 210001, 'X'}, Case{"end item padding", 210015, 1},
                          Case{"index offset past 64 KiB", 2, 1}}) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that the damage does not add up.
        std::vector<uint8_t> damaged = store;
        damaged[c.at] = c.value;
        EXPECT_TRUE(findStores(programAround({damaged})).empty());
    }
    // The store ends one byte early with nothing behind it, so the search has to mind the end of
    // the data before it compares the end item.
    const std::vector<uint8_t> cut(store.begin(), store.end() - 1);
    EXPECT_TRUE(findStores(cut).empty());
}

TEST(DocpackMessages, NameControlAndFormatCharacters) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Valid UTF-8 for a control or format character is shown as its code point, while a byte that
    // is not valid UTF-8 is shown as \x and its value. That keeps C2 9B, shown as U+009B, apart
    // from a lone 9B. Printable characters pass unchanged.
    for (const Case& c :
         {Case{"plain café ░.txt", "plain café ░.txt"}, Case{"esc\x1B[2J", "escU+001B[2J"},
          Case{"csi\xC2\x9B"
               "2J",
               "csiU+009B2J"},
          Case{"txt.\xE2\x80\xAE"
               "exe",
               "txt.U+202Eexe"},
          Case{"bell\a del\x7F nl\n", "bellU+0007 delU+007F nlU+000A"},
          Case{"line\xE2\x80\xA8sep", "lineU+2028sep"},
          Case{"latin1 \x9B caf\xE9", "latin1 \\x9B caf\\xE9"}}) {
        EXPECT_EQ(visibleText(c.text), c.shown);
    }
}

TEST(DocpackElf, TakesOnlyAWholeElfFile) {
    const std::string body(5000, 'b');
    const std::string whole = elfAround(body);
    // In the 64-bit form the ELF header takes 64 bytes and one program header 56, so the body ends
    // at 5120, where the section headers begin.
    const std::size_t bodyEnd = 64 + 56 + body.size();
    std::string oversized = whole;
    // Section headers are 64 bytes long with the size at offset 32. The third byte of that
    // little-endian field counts units of 65536, so a 1 there pushes the section's end far past
    // that of the file.
    oversized[bodyEnd + 64 + 32 + 2] = 1; // section 1 now claims 64 KiB more
    struct Case {
        const char* what;
        std::string file;
        std::string fault;
    };
    // An empty fault means the file is accepted. The file cut at 1000 has lost its section headers
    // too, yet the program header is named, so segments are checked first. Cut at the end of the
    // body, the segment is whole and only the section headers are gone.
    for (const Case& c :
         {Case{"64-bit little-endian", whole, ""},
          Case{"32-bit big-endian", elfAround(body, {false, true}), ""},
          Case{"not ELF",
               "\x7F"
               "ELG" +
                   whole.substr(4),
               "is not an ELF program"},
          Case{"header cut", whole.substr(0, 40), "is cut short: its ELF header is incomplete"},
          Case{"cut in the segment", whole.substr(0, 1000),
               "is cut short or damaged: a program header describes bytes past its end"},
          Case{"cut right after the body", whole.substr(0, bodyEnd),
               "is cut short or damaged: its section headers lie past its end"},
          Case{"cut in the section headers", whole.substr(0, whole.size() - 1),
               "is cut short or damaged: its section headers lie past its end"},
          Case{"a section past the end", oversized,
               "is cut short or damaged: a section header describes bytes past its end"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(elfFault(std::vector<uint8_t>(c.file.begin(), c.file.end())), c.fault);
    }
}

} // namespace
