#include "input_decoder.hpp"

#include "cp437.hpp"
#include "platform/platform.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace terminal {

namespace {

constexpr char escape = 0x1B;
constexpr size_t longestSequence = 32;

// ---- Key table -------------------------------------------------------------

// Escape sequences (without the Esc) of xterm in both cursor key modes,
// VT220, rxvt and the Linux console. Modifier parameters ("1;5A") are
// removed before the look-up.
struct KeySequence {
    std::string_view sequence;
    Key key;
};

constexpr KeySequence keyTable[] = {
    {"OP", Key::f1},    {"[11~", Key::f1},  {"[[A", Key::f1},   {"[P", Key::f1},
    {"OQ", Key::f2},    {"[12~", Key::f2},  {"[[B", Key::f2},   {"[Q", Key::f2},
    {"OR", Key::f3},    {"[13~", Key::f3},  {"[[C", Key::f3},   {"[R", Key::f3},
    {"OS", Key::f4},    {"[14~", Key::f4},  {"[[D", Key::f4},   {"[S", Key::f4},
    {"[15~", Key::f5},  {"[[E", Key::f5},   {"[17~", Key::f6},  {"[18~", Key::f7},
    {"[19~", Key::f8},  {"[20~", Key::f9},  {"[21~", Key::f10}, {"[H", Key::home},
    {"OH", Key::home},  {"[1~", Key::home}, {"[7~", Key::home}, {"[A", Key::up},
    {"OA", Key::up},    {"[5~", Key::pgUp}, {"[D", Key::left},  {"OD", Key::left},
    {"[C", Key::right}, {"OC", Key::right}, {"[F", Key::end},   {"OF", Key::end},
    {"[4~", Key::end},  {"[8~", Key::end},  {"[B", Key::down},  {"OB", Key::down},
    {"[6~", Key::pgDn}, {"[2~", Key::ins},  {"[3~", Key::del},  {"[Z", Key::shiftTab},
};

std::optional<Key> keyOf(std::string_view sequence) {
    for (const KeySequence& entry : keyTable)
        if (entry.sequence == sequence)
            return entry.key;
    return std::nullopt;
}

// "[1;5A" -> "[A", "[5;2~" -> "[5~".
std::string withoutModifiers(std::string_view sequence) {
    const size_t semicolon = sequence.find(';');
    if (semicolon == std::string_view::npos)
        return std::string(sequence);
    std::string plain(sequence.substr(0, semicolon));
    plain += sequence.back();
    if (plain == std::string("[1") + sequence.back())
        plain = std::string("[") + sequence.back();
    return plain;
}

// ---- Mouse reports ---------------------------------------------------------

// An SGR report "[<button;col;row" then M (press, motion) or m (release).
// Its numbers are unsigned and short; a report that is not, or that lies
// outside the screen, is dropped.
void decodeMouse(InputDecoder& decoder, std::string_view report, DecodedInput& into) {
    constexpr unsigned largest = 9999;
    std::vector<unsigned> fields;
    std::string_view rest = report.substr(2, report.size() - 3);
    while (!rest.empty()) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc{} || value > largest)
            return;
        fields.push_back(value);
        rest.remove_prefix(static_cast<size_t>(end - rest.data()));
        if (!rest.empty() && rest.front() == ';')
            rest.remove_prefix(1);
    }
    if (fields.size() != 3)
        return;
    const unsigned button = fields[0], col = fields[1];
    const int row = static_cast<int>(fields[2]);
    if (col < 1 || col > platform::screenColumns || row < 1 || row > decoder.screenRows)
        return;
    int motion = 0;
    if (button & 64) // the wheel: one row a notch; the pointer stays
        motion = (button & 1) ? 1 : -1;
    else if (decoder.mouseRow != 0)
        motion = row - decoder.mouseRow;
    decoder.mouseRow = row;
    // What the driver's 16-bit counter can hold, however many reports come.
    into.verticalMotion = std::clamp(into.verticalMotion + motion, -32768, 32767);
}

// ---- Sequences -------------------------------------------------------------

// The length of the escape sequence at the start of text (which begins with
// Esc and has at least two bytes), 0 if it is not complete yet, -1 if what
// follows the Esc is no sequence.
int sequenceLength(std::string_view text) {
    if (text[1] == 'O')
        return text.size() >= 3 ? 3 : 0;
    if (text[1] != '[')
        return -1;
    if (text.size() >= 3 && text[2] == '[') // Linux console F1-F5
        return text.size() >= 4 ? 4 : 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x40 && byte <= 0x7E)
            return static_cast<int>(i + 1);
        // Longer than any key or mouse report: no sequence, and nothing to
        // keep pending without end.
        if (byte < 0x20 || byte > 0x3F || i + 1 >= longestSequence)
            return -1;
    }
    return 0;
}

void decodeSequence(InputDecoder& decoder, std::string_view sequence, DecodedInput& into) {
    const std::string_view body = sequence.substr(1);
    if (body.starts_with("[<") && (body.back() == 'M' || body.back() == 'm')) {
        decodeMouse(decoder, body, into);
        return;
    }
    if (body == "OM") { // keypad Enter in application mode
        into.keys.push_back(Key::enter);
        return;
    }
    if (const auto key = keyOf(withoutModifiers(body)))
        into.keys.push_back(*key);
    // Other sequences are keys the PC keyboard does not have: dropped.
}

// A byte that is not part of an escape sequence.
void decodeByte(InputDecoder& decoder, unsigned char byte, DecodedInput& into) {
    if (byte == 0x7F) { // what the Backspace key sends
        into.keys.push_back(Key::backspace);
        return;
    }
    if (byte < 0x20) { // a control key also ends a typed character begun
        decoder.multibyte = {};
        into.keys.push_back(controlKey(byte));
        return;
    }
    if (!decoder.utf8 || (byte < 0x80 && std::mbsinit(&decoder.multibyte))) {
        into.keys.push_back(typedCharacter(byte));
        return;
    }
    // A character of the user's UTF-8 locale, kept when code page 437 has it.
    wchar_t typed = 0;
    const char c = static_cast<char>(byte);
    const size_t result = std::mbrtowc(&typed, &c, 1, &decoder.multibyte);
    if (result == static_cast<size_t>(-2))
        return;
    if (result == static_cast<size_t>(-1)) { // a broken character: drop it, keep a plain key
        decoder.multibyte = {};
        if (byte < 0x80)
            into.keys.push_back(typedCharacter(byte));
        return;
    }
    // A typed character stays a character, whatever its byte: a typed ←
    // (0x1B) is not Esc.
    const int pcByte = cp437::fromUnicode(static_cast<char32_t>(typed));
    if (pcByte > 0)
        into.keys.push_back(typedCharacter(static_cast<uint8_t>(pcByte)));
}

} // namespace

void decode(InputDecoder& decoder, std::string_view bytes, DecodedInput& into) {
    decoder.pending.append(bytes);
    std::string_view text = decoder.pending;
    while (!text.empty()) {
        if (text[0] != escape) {
            decodeByte(decoder, static_cast<unsigned char>(text[0]), into);
            text.remove_prefix(1);
            continue;
        }
        if (text.size() < 2)
            break;
        const int length = sequenceLength(text);
        if (length == 0)
            break;
        if (length < 0) { // Esc, then an ordinary key (Alt held, or typed quickly)
            into.keys.push_back(Key::esc);
            text.remove_prefix(1);
            continue;
        }
        decodeSequence(decoder, text.substr(0, static_cast<size_t>(length)), into);
        text.remove_prefix(static_cast<size_t>(length));
    }
    decoder.pending.erase(0, decoder.pending.size() - text.size());
}

bool waitingForMore(const InputDecoder& decoder) {
    return !decoder.pending.empty() || !std::mbsinit(&decoder.multibyte);
}

void decodeTimeout(InputDecoder& decoder, DecodedInput& into) {
    decoder.multibyte = {};
    while (!decoder.pending.empty()) {
        std::string rest = decoder.pending.substr(1);
        decoder.pending.clear();
        into.keys.push_back(Key::esc);
        decode(decoder, rest, into);
        if (decoder.pending == rest) { // an unfinished sequence after all: its bytes as typed
            for (char c : rest)
                decodeByte(decoder, static_cast<unsigned char>(c), into);
            decoder.pending.clear();
        }
    }
}

} // namespace terminal
