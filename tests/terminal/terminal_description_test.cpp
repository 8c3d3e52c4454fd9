// Terminal descriptions read without a terminal library: the compiled
// files, where they are looked for, the parameterised controls and their
// padding.
#include "platform/terminal/description.hpp"
#include "platform/terminal/padding.hpp"
#include "platform/terminal/parameters.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace terminal::terminfo {
namespace {

// ---- A compiled description, made here -------------------------------------

struct Entry {
    // One byte for each flag; compiled() writes them as they stand, so 1 means set.
    std::vector<char> flags;
    std::vector<int> numbers;                         // -1: absent
    // Indexes may leave gaps; each gap becomes an absent string.
    std::vector<std::pair<int, std::string>> strings; // index, text
    bool wide = false;                                // 4-byte numbers
};

// Writes the low byte first, as the compiled format stores numbers: 0432 is 0x011A and comes out
// as 1A 01. A value of -1 gives FF in every byte, which is how an absent number or string is
// marked.
void put(std::string& bytes, long value, int size) {
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Lays the entry out in the order a reader expects: six 2-byte header fields, names, flags,
// numbers, string offsets, string table. The header holds sizes, not positions, so each part must
// follow the last without a gap, apart from the one padding byte.
std::string compiled(const Entry& e) {
    const std::string names = "t|a terminal made by the test";
    int stringCount = 0;
    std::string table;
    std::vector<int> offsets;
    // The header counts slots, not texts: indexes 1, 10 and 12 need 13 slots, ten of them left at
    // -1.
    for (const auto& [index, text] : e.strings)
        stringCount = std::max(stringCount, index + 1);
    offsets.assign(static_cast<size_t>(stringCount), -1);
    for (const auto& [index, text] : e.strings) {
        // Taken before the text is added, so the offset is that of the text's first byte.
        offsets[static_cast<size_t>(index)] = static_cast<int>(table.size());
        table += text + '\0';
    }
    std::string bytes;
    // The magic number also tells the reader the width of the numbers: 0432 for two bytes, 01036
    // for four.
    put(bytes, e.wide ? 01036 : 0432, 2);
    put(bytes, static_cast<long>(names.size() + 1), 2);
    put(bytes, static_cast<long>(e.flags.size()), 2);
    put(bytes, static_cast<long>(e.numbers.size()), 2);
    put(bytes, stringCount, 2);
    put(bytes, static_cast<long>(table.size()), 2);
    bytes += names + '\0';
    bytes.append(e.flags.begin(), e.flags.end());
    // Numbers start at an even offset. The header takes 12 bytes and the names 30, so five flags
    // end at 47 and need a padding byte, while an entry without flags ends at 42 and needs none.
    if (bytes.size() % 2 != 0)
        bytes += '\0';
    for (const int n : e.numbers)
        put(bytes, n, e.wide ? 4 : 2);
    // Offsets stay two bytes long in the wide form too; only the numbers grow.
    for (const int offset : offsets)
        put(bytes, offset, 2);
    return bytes + table;
}

TEST(TerminalDescription, CapabilitiesReadBackByTheirPlace) {
    for (const bool wide : {false, true}) {
        Entry e;
        e.flags = {0, 1, 0, 0, 1};
        e.numbers = {80, -1, 24};
        e.numbers.resize(14, -1);
        // 70000 does not fit in two bytes, so it reads back only if all four are used. 256 has a
        // zero low byte, so a reader that drops the high byte would give 0.
        e.numbers[13] = wide ? 70000 : 256;
        e.wide = wide;
        e.strings = {{1, "\a"}, {10, "\x1b[%i%p1%d;%p2%dH"}, {12, ""}};
        const std::optional<Description> d = parseDescription(compiled(e));
        ASSERT_TRUE(d) << "wide " << wide;
        EXPECT_TRUE(flag(*d, 1));
        EXPECT_TRUE(flag(*d, 4));
        EXPECT_FALSE(flag(*d, 0));
        EXPECT_FALSE(flag(*d, 28)) << "past the flags";
        EXPECT_EQ(number(*d, 0), 80);
        EXPECT_EQ(number(*d, 1), -1);
        EXPECT_EQ(number(*d, 13), wide ? 70000 : 256);
        EXPECT_EQ(number(*d, 200), -1) << "past the numbers";
        EXPECT_STREQ(string(*d, 1), "\a");
        EXPECT_STREQ(string(*d, 10), "\x1b[%i%p1%d;%p2%dH");
        EXPECT_STREQ(string(*d, 12), "") << "present and empty";
        EXPECT_EQ(string(*d, 11), nullptr) << "absent";
        EXPECT_EQ(string(*d, 400), nullptr) << "past the strings";
    }
}

TEST(TerminalDescription, BytesThatAreNotOneAreRefusedOrReadAsAbsent) {
    Entry e;
    e.numbers = {80};
    e.strings = {{0, "x"}, {1, "ab"}};
    const std::string good = compiled(e);
    ASSERT_TRUE(parseDescription(good));

    std::string badMagic = good;
    badMagic[0] = 0x1B;
    EXPECT_FALSE(parseDescription(badMagic));
    // Six fields of two bytes make 12, so 11 bytes is the longest start without a whole header.
    EXPECT_FALSE(parseDescription(good.substr(0, 11))) << "shorter than the header";
    EXPECT_FALSE(parseDescription(good.substr(0, good.size() - 1))) << "table cut short";
    std::string negative = good;
    // Bytes 8 and 9 are the fifth header field, the string count.
    negative[8] = '\xFF', negative[9] = '\xFF'; // -1 strings
    EXPECT_FALSE(parseDescription(negative));

    // An offset past the table, and a string the table does not end.
    std::string outside = good;
    // The table takes the last 5 bytes and the two offsets the 4 before it, so this is the low
    // byte of the first offset. Setting it to 9 points past the 5-byte table.
    const size_t offsets = good.size() - 5 - 4; // before the table "x\0ab\0"
    outside[offsets] = 9;
    std::optional<Description> d = parseDescription(outside);
    ASSERT_TRUE(d);
    EXPECT_EQ(string(*d, 0), nullptr);
    std::string unended = good;
    // Replaces the NUL after "ab", so that text runs to the end of the table. The damage is
    // confined to it: "x" must still be readable.
    unended.back() = 'c';
    d = parseDescription(unended);
    ASSERT_TRUE(d);
    EXPECT_STREQ(string(*d, 0), "x");
    EXPECT_EQ(string(*d, 1), nullptr);
}

// ---- Where descriptions are looked for -------------------------------------

struct Environment {
    // Sets variables for the length of a scope and puts the old values back at its end. List each
    // name once: a second entry would save the first one's setting as the old value.
    explicit Environment(const std::vector<std::pair<const char*, std::string>>& settings) {
        for (const auto& [name, value] : settings) {
            const char* old = std::getenv(name);
            // Copied before setenv, which may invalidate the pointer getenv returned.
            saved.emplace_back(name,
                               old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    // An empty optional means the variable was not set and is to be unset again. The names are
    // kept as pointers, so they must outlive this object, as literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

// Files sit in a folder named by the first letter of the type, so "tt" goes to place/t/tt.
void install(const std::filesystem::path& place, const std::string& type, const Entry& e) {
    std::filesystem::create_directories(place / type.substr(0, 1));
    std::ofstream(place / type.substr(0, 1) / type, std::ios::binary) << compiled(e);
}

TEST(TerminalDescription, FoundInTheFirstPlaceThatHasIt) {
    ScratchDir dir;
    Entry own, listed, later;
    own.numbers = {1};
    listed.numbers = {2};
    later.numbers = {3};
    install(dir.path / "own", "tt", own);
    install(dir.path / "listed", "tt", listed);
    install(dir.path / "later", "tt", later);
    install(dir.path / "later", "only-later", later);
    // Four entries: a folder that does not exist, "listed", an empty one between the two colons,
    // and "later".
    const std::string list = (dir.path / "none").string() + ":" + (dir.path / "listed").string() +
                             "::" + (dir.path / "later").string();
    {
        const Environment env({{"TERMINFO", (dir.path / "own").string()},
                               {"HOME", dir.file("home")},
                               {"TERMINFO_DIRS", list}});
        // All three files describe "tt" and differ in their first number, so the value tells which
        // file was read.
        EXPECT_EQ(number(findDescription("tt").value(), 0), 1);
        // Only the last entry has this type, so neither the missing folder nor the empty entry may
        // end the search.
        EXPECT_EQ(number(findDescription("only-later").value(), 0), 3);
        EXPECT_TRUE(findDescription("xterm")) << "the system's places come last";
        EXPECT_FALSE(findDescription("no-such-terminal"));
        // Joined to "listed" and the folder ".", this path would reach the file that exists in
        // "own".
        EXPECT_FALSE(findDescription("../own/t/tt")) << "a type is not a path";
        EXPECT_FALSE(findDescription(""));
    }
    // The first Environment has ended with its block, so this one saves the true old values. An
    // empty TERMINFO names no place, and "listed" comes before "later".
    const Environment env({{"TERMINFO", ""}, {"HOME", dir.file("home")}, {"TERMINFO_DIRS", list}});
    EXPECT_EQ(number(findDescription("tt").value(), 0), 2);
}

// ---- Parameters and padding ------------------------------------------------

TEST(TerminalDescription, ParametersGoInByTheStackLanguage) {
    // Three ranges: below 8 gives 3 and the colour, below 16 gives 9 and the colour less 8 (12
    // becomes 94), and the rest use the 38;5 form.
    const std::string setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "%{7}";
    // Some results need working out. A space is 32, so adding 2 and 3 gives the characters 34 and
    // 35, a double quote and a hash. INT_MAX times 2 wraps to -2. The constant 2147483648 wraps to
    // INT_MIN, so dividing INT_MIN by it gives 1.
    const struct {
        std::string format;
        int first, second;
        std::string expected;
    } cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 4, 9, "\x1b[5;10H"},
        {setaf, 3, 0, "\x1b[33m"},
        {setaf, 12, 0, "\x1b[94m"},
        {setaf, 200, 0, "\x1b[38;5;200m"},
        {"\x1b=%p1%' '%+%c%p2%' '%+%c", 2, 3, "\x1b=\"#"},
        {"%p1%c", 0, 0, "\x80"}, // a NUL would end the string
        {"%p1%02d|%p1%x|%p1%X|%p1%o|%p1%:-3d|%p1%3d", 10, 0, "10|a|A|12|10 | 10"},
        {"%p1%p2%/%d %p1%p2%m%d", 7, 0, "0 0"},
        {"%p1%p2%*%d", INT_MAX, 2, "-2"},
        {"%p1%{2147483648}%/%d", INT_MIN, 0, "1"},
        {"%p1%Pa%p2%Pb%gb%ga%-%d", 3, 10, "7"},
        {"%p1%p2%A%d%p1%p2%O%d%p1%!%d%p1%~%d%p2%p1%>%d%p2%p1%<%d%p2%p2%=%d", 0, 5, "011-1101"},
        {"%p1%p2%&%d%p1%p2%|%d%p1%p2%^%d", 6, 3, "275"},
        {"%?%p1%t%?%p2%tA%eB%;%eC%;", 1, 1, "A"},
        {"%?%p1%t%?%p2%tA%eB%;%eC%;", 1, 0, "B"},
        {"%?%p1%t%?%p2%tA%eB%;%eC%;", 0, 1, "C"},
        {"%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;", 2, 0, "two"},
        {"100%% %d", 0, 0, "100% 0"}, // popping an empty stack gives 0
        {"%p1%x %p1%d", -1, 0, "ffffffff -1"},
        {deep + "%+%d", 0, 0, "14"}, // pushes past the stack's depth are lost
    };
    for (const auto& c : cases)
        EXPECT_EQ(withParameters(c.format, c.first, c.second), c.expected)
            << c.format << " with " << c.first << ", " << c.second;
}

// The counts are what the terminal library writes at 38400 baud: whole
// milliseconds at 9 bits a pad character, whatever the flow control.
TEST(TerminalDescription, PaddingBecomesPadCharactersAtTheLinesSpeed) {
    const PaddingRule line{38400, '\0', false};
    // At 38400 baud 10 ms is 38400 * 10 / 9000 = 42.67, cut to 42. A delay of 3.5 ms is first cut
    // to 3 and gives 12; kept whole it would give 14. The limit of 1000 ms gives 4266.
    const struct {
        std::string control;
        PaddingRule rule;
        std::string expected;
    } cases[] = {
        {"\x1b[H$<10>", line, "\x1b[H" + std::string(42, '\0')},
        {"\x1b[K$<3.5*>", line, "\x1b[K" + std::string(12, '\0')},
        {"\x1b[1;1H$<5/>x", line, "\x1b[1;1H" + std::string(21, '\0') + "x"},
        {"\x1b[H$<10>", {38400, '*', false}, "\x1b[H" + std::string(42, '*')},
        {"\x1b[H$<10>", {38400, '\0', true}, "\x1b[H"},
        {"\x1b[H$<10>", {0, '\0', false}, "\x1b[H"},
        {"$<99999999>", line, std::string(4266, '\0')}, // no delay longer than a second
        {"a$<b>c$<5", line, "a$<b>c$<5"},               // not padding: text
    };
    // Compared inside EXPECT_TRUE so that a failure prints the control and not thousands of pad
    // characters.
    for (const auto& c : cases)
        EXPECT_TRUE(withPadding(c.control, c.rule) == c.expected) << c.control;
}

} // namespace
} // namespace terminal::terminfo
