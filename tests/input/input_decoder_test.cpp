// The terminal's bytes in, in pieces as reads deliver them and with the
// escape wait running out where a case says, keys and mouse motion out.
#include "platform/terminal/input_decoder.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it must stay in Key's own namespace and
// not move into the unnamed one below. The kind is printed with the code because a typed character
// and a key can share a number: a typed ♪ and Enter are both 13.
void PrintTo(Key key, std::ostream* out) {
    if (isTypedCharacter(key))
        *out << "typed " << int{codeOf(key)};
    else
        *out << (isExtendedKey(key) ? "scan " : "control ") << int{codeOf(key)};
}

namespace {

// A piece of input, or (nullopt) the escape wait running out with nothing.
using Piece = std::optional<std::string>;
// Lets a case name the silence between two reads: {"\x1b", timeout} is an Esc byte after which
// nothing came in time.
constexpr std::nullopt_t timeout = std::nullopt;

// The cast keeps bytes above 127 from turning negative where char is signed.
Key typed(char c) {
    return typedCharacter(static_cast<uint8_t>(c));
}

// A legacy mouse report: button, column and row each as its value + 32.
std::string legacyReport(int button, int col, int row) {
    // legacyReport(32, 39, 5) ends in the bytes 64, 71 and 37, or "@G%". A value above 223 would
    // no longer fit in its byte, and column 200 already gives 232, which is no ASCII character.
    return std::string("\x1b[M") + static_cast<char>(button + 32) + static_cast<char>(col + 32) +
           static_cast<char>(row + 32);
}

// One row of the table: the pieces go in one after the other, and the remaining fields say what
// must have come out once the last is taken.
struct Case {
    const char* name;
    std::vector<Piece> pieces;
    std::vector<Key> keys;
    // Net rows moved, down counted as positive. The first motion report gives just a place to
    // measure from: rows 5 then 8 make 3. A wheel step up counts -1, a step down 1.
    int motion = 0;
    // When false, input bytes are taken as code page characters one by one, so 0x82 alone is a
    // character and not a broken one.
    bool utf8 = true;
    // Empty means that no such report came, which differs from a report that says no. Of the
    // values a report can carry, 1 and 2 give true here, 0, 3 and 4 false.
    std::optional<bool> doesMargins =
        std::nullopt; // the terminal's report of left and right margins
};

TEST(InputDecoder, BytesInKeysOut) {
    // The table's multibyte characters, such as é in the bytes C3 A9, are meant to be read under
    // this locale. setlocale gives null where the system lacks it, and the test then stops here.
    // The setting holds for the whole process, so it outlasts this test.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    // Longer than the 32 bytes the decoder may keep, and ended by the A of an Up arrow: if the
    // overlong part were merely cut, a key would appear before the q.
    const std::string longSequence = "\x1b[" + std::string(40, '1') + "A";
    // What the end of the wait does depends on what is unfinished: a lone Esc becomes the key,
    // "\x1b[" becomes Esc and a typed [, a string or legacy mouse report is dropped, and a margin
    // report goes on being collected. The NUL row passes a length because a plain literal would
    // end at its first zero. A literal is split after \x07 where the next letter is a hex digit,
    // which would otherwise join the escape.
    const Case cases[] = {
        {"plain keys", {"a~ "}, {typed('a'), typed('~'), typed(' ')}},
        {"an arrow in three reads", {"\x1b", "[", "A"}, {Key::up}},
        {"application cursor keys", {"\x1bOA\x1bOP\x1bOM"}, {Key::up, Key::f1, Key::enter}},
        {"modifiers are ignored", {"\x1b[1;5A\x1b[5;2~"}, {Key::up, Key::pgUp}},
        {"Linux console F1", {"\x1b[[A"}, {Key::f1}},
        {"a lone Esc when the wait runs out", {"\x1b", timeout}, {Key::esc}},
        {"Esc, then a key of its own", {"\x1bx"}, {Key::esc, typed('x')}},
        {"Esc before a sequence", {"\x1b\x1b[B"}, {Key::esc, Key::down}},
        {"an unfinished sequence is what was typed",
         {"\x1b[", timeout, "1"},
         {Key::esc, typed('['), typed('1')}},
        {"an unknown sequence is dropped", {"\x1b[99~x"}, {typed('x')}},
        {"a sequence longer than any key is dropped whole", {longSequence + "q"}, {typed('q')}},
        {"a very long sequence over many reads",
         {"\x1b[", std::string(5000, ';'), std::string(5000, '7'), "~q"},
         {typed('q')}},
        {"a control key ends a sequence and counts", {"\x1b[12\r"}, {Key::enter}},
        {"a character ends a sequence and counts", {"\x1b[12\xc3\xa9"}, {typedCharacter(0x82)}},
        {"CAN cancels a sequence", {"\x1b[12\x18z"}, {typed('z')}},
        {"OSC ended by BEL", {"\x1b]0;title\x07x"}, {typed('x')}},
        {"OSC ended by ST, over reads, keys inside",
         {"\x1b]52;c;", "q\r\x1b", "\\y"},
         {typed('y')}},
        {"DCS, APC, PM and SOS up to ST",
         {"\x1bP1$r0m\x1b\\"
          "\x1b_a\x07"
          "b\x1b\\"
          "\x1b^pm\x1b\\"
          "\x1bXsos\r\x1b\\k"},
         {typed('k')}},
        {"CAN cancels a string", {"\x1b]title\x18x"}, {typed('x')}},
        {"an unended string is dropped when the wait runs out",
         {"\x1bPqqq", timeout, "x"},
         {typed('x')}},
        {"Escs before ST", {"\x1bPq\x1b\x1b\x1b\\x"}, {typed('x')}},
        {"an Esc other than ST ends a string and starts a sequence", {"\x1b]abc\x1b[A"}, {Key::up}},
        {"legacy mouse reports move the pointer",
         {legacyReport(32, 39, 5) + legacyReport(32, 66, 8)},
         {},
         3},
        {"legacy wheel", {legacyReport(64, 10, 5) + legacyReport(64, 10, 5)}, {}, -2},
        {"a legacy report in pieces", {"\x1b[", "M", " *", "%", "x"}, {typed('x')}},
        {"a legacy report off the screen", {legacyReport(65, 200, 5) + "x"}, {typed('x')}},
        {"a cut-off legacy report is dropped", {"\x1b[M ", timeout, "x"}, {typed('x')}},
        {"urxvt reports", {"\x1b[32;10;5M\x1b[32;10;9M"}, {}, 4},
        {"SGR wheel and motion", {"\x1b[<65;10;5M\x1b[<35;10;7M\x1b[<35;10;5m"}, {}, 1},
        {"typed ← ♪ ◘ are characters", {"←♪◘"}, {typed(0x1B), typed(0x0D), typed(0x08)}},
        {"á and ƒ are characters", {"áƒ"}, {typedCharacter(0xA0), typedCharacter(0x9F)}},
        {"a character in two reads", {"\xc3", "\xa9"}, {typedCharacter(0x82)}},
        {"a broken character is dropped", {"\xc3x"}, {typed('x')}},
        {"a character with no code page 437 form is dropped", {"€x"}, {typed('x')}},
        {"NUL is a control key, never a prefix",
         {std::string("\0\r\0<", 4)},
         {controlKey(0), Key::enter, controlKey(0), typed('<')}},
        {"Backspace and control keys", {"\x7f\x18\x09"}, {Key::backspace, Key::ctrlX, Key::tab}},
        {"a report of left and right margins set: it does them",
         {"\x1b[?69;1$yx"},
         {typed('x')},
         0,
         true,
         true},
        {"reset: it does them", {"\x1b[?69;2$y"}, {}, 0, true, true},
        {"not recognised: it does not", {"\x1b[?69;0$y"}, {}, 0, true, false},
        {"permanently set or reset: not to be used",
         {"\x1b[?69;3$y\x1b[?69;4$y"},
         {},
         0,
         true,
         false},
        {"a report in pieces with the escape wait running out between, amid keys",
         {"jj\x1b", "[?6", timeout, "9;", timeout, "1$", "yj"},
         {typed('j'), typed('j'), typed('j')},
         0,
         true,
         true},
        {"a report after a flood of keys",
         {std::string(5000, 'k') + "\x1b[?69;1$y"},
         std::vector<Key>(5000, typed('k')),
         0,
         true,
         true},
        {"another mode's report is dropped", {"\x1b[?25;1$yx"}, {typed('x')}},
        {"bytes as they come outside UTF-8",
         {"\x82\xe9"},
         {typedCharacter(0x82), typedCharacter(0xE9)},
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One decoder serves all pieces of a case, as it carries a half-read sequence over to the
        // next read. A new one for each case keeps leftovers from reaching the next.
        terminal::InputDecoder decoder;
        decoder.utf8 = c.utf8;
        // Shared by all pieces too, so keys and motion add up over the reads.
        terminal::DecodedInput out;
        for (const Piece& piece : c.pieces) {
            if (piece)
                terminal::decode(decoder, *piece, out);
            else
                terminal::decodeTimeout(decoder, out);
            // Checked after every piece, not just at the end: the row with 10000 parameter bytes
            // must not make the buffer grow between reads either.
            EXPECT_LE(decoder.sequence.size(), 32u);
        }
        EXPECT_EQ(std::vector<Key>(out.keys.begin(), out.keys.end()), c.keys);
        EXPECT_EQ(out.verticalMotion, c.motion);
        EXPECT_EQ(out.doesMargins, c.doesMargins);
        // Whatever a case sends, nothing may be left pending at its end, or the next key typed
        // would be taken as part of it.
        EXPECT_FALSE(terminal::waitingForMore(decoder));
    }
}

// Asked where its cursor is, the terminal answers "CSI row;col R", which
// is also what a modified F3 sends: while an answer is awaited the first such
// sequence is the answer, however it is split, and keys around it stay keys.
TEST(InputDecoder, AnAwaitedCursorReportIsNoKey) {
    using Place = std::pair<int, int>;
    // The split row has the wait run out twice inside the answer, and still gives row 24, column
    // 80 with a typed j on either side. Without an answer awaited, the first test turns a sequence
    // cut off like that into typed keys.
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<Key> keys;
        // Row first, then column; empty when no answer was recognised.
        std::optional<Place> place;
        bool awaited = true;
    } cases[] = {
        {"the answer", {"\x1b[1;5R"}, {}, Place{1, 5}},
        {"not awaited: F3", {"\x1b[1;5R"}, {Key::f3}, std::nullopt, false},
        {"in pieces with the escape wait running out between",
         {"j\x1b[2", timeout, "4;8", timeout, "0Rj"},
         {typed('j'), typed('j')},
         Place{24, 80}},
        {"only the first counts", {"\x1b[3;4R\x1b[1;5R"}, {Key::f3}, Place{3, 4}},
        {"keys before it stay keys", {"\x1b[A\x1b[1;2A\x1b[7;1R"}, {Key::up, Key::up}, Place{7, 1}},
        {"F3 without numbers stays F3", {"\x1b[R"}, {Key::f3}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal::InputDecoder decoder;
        // Has to be set before the bytes arrive, since it decides whether "\x1b[1;5R" is a place
        // or F3. One answer uses it up: in the row with two such sequences the second is F3 again.
        decoder.cursorReportAwaited = c.awaited;
        terminal::DecodedInput out;
        for (const Piece& piece : c.pieces) {
            if (piece)
                terminal::decode(decoder, *piece, out);
            else
                terminal::decodeTimeout(decoder, out);
        }
        EXPECT_EQ(std::vector<Key>(out.keys.begin(), out.keys.end()), c.keys);
        // Must end the test on a mismatch, because the lines below look into the optional.
        ASSERT_EQ(out.cursorPlace.has_value(), c.place.has_value());
        if (c.place) {
            EXPECT_EQ(out.cursorPlace->row, c.place->first);
            EXPECT_EQ(out.cursorPlace->col, c.place->second);
        }
    }
}

// While a sequence or string is unfinished the decoder waits for more, so
// that the escape wait can run; whatever comes, it keeps a key's length.
TEST(InputDecoder, WaitsForMoreOnlyInsideASequence) {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    // Each string stops at a point where more may follow: the Esc at the end of "\x1b]0;t\x1b" can
    // be the first half of ST, "\x1b[M!" lacks two of its three bytes, and \xc3 opens a two-byte
    // character.
    const std::pair<std::string, bool> cases[] = {
        {"x", false},
        {"\x1b", true},
        {"\x1b[1;", true},
        {"\x1b[A", false},
        {"\x1b]0;t", true},
        {"\x1b]0;t\x1b", true},
        {"\x1b[M!", true},
        {"\xc3", true},
        // A report of the terminal's waits for its end without the escape wait.
        {"\x1b[?69;1", false},
    };
    for (const auto& [bytes, waiting] : cases) {
        // Starts afresh for each string, so that the answer depends on these bytes alone.
        terminal::InputDecoder decoder;
        terminal::DecodedInput out;
        terminal::decode(decoder, bytes, out);
        EXPECT_EQ(terminal::waitingForMore(decoder), waiting) << bytes;
    }
}

} // namespace
