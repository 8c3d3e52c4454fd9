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
// VT220, rxvt and the Linux console, with the PC scan code of the key.
// Modifier parameters ("1;5A") are removed before the look-up.
struct KeySequence {
    std::string_view sequence;
    int scanCode;
};

constexpr KeySequence keyTable[] = {
    {"OP", 59},   {"[11~", 59}, {"[[A", 59},  {"[P", 59},   // F1
    {"OQ", 60},   {"[12~", 60}, {"[[B", 60},  {"[Q", 60},   // F2
    {"OR", 61},   {"[13~", 61}, {"[[C", 61},  {"[R", 61},   // F3
    {"OS", 62},   {"[14~", 62}, {"[[D", 62},  {"[S", 62},   // F4
    {"[15~", 63}, {"[[E", 63},                              // F5
    {"[17~", 64}, {"[18~", 65}, {"[19~", 66}, {"[20~", 67}, // F6-F9
    {"[21~", 68},                                           // F10
    {"[H", 71},   {"OH", 71},   {"[1~", 71},  {"[7~", 71},  // Home
    {"[A", 72},   {"OA", 72},                               // Up
    {"[5~", 73},                                            // PgUp
    {"[D", 75},   {"OD", 75},                               // Left
    {"[C", 77},   {"OC", 77},                               // Right
    {"[F", 79},   {"OF", 79},   {"[4~", 79},  {"[8~", 79},  // End
    {"[B", 80},   {"OB", 80},                               // Down
    {"[6~", 81},                                            // PgDn
    {"[2~", 82},                                            // Ins
    {"[3~", 83},                                            // Del
    {"[Z", 15},                                             // Shift-Tab
};

std::optional<int> scanCodeOf(std::string_view sequence) {
    for (const KeySequence& key : keyTable)
        if (key.sequence == sequence)
            return key.scanCode;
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
        into.chars.push_back(13);
        return;
    }
    if (const auto scanCode = scanCodeOf(withoutModifiers(body))) {
        into.chars.push_back(0);
        into.chars.push_back(*scanCode);
    }
    // Other sequences are keys the PC keyboard does not have: dropped.
}

// A byte that is not part of an escape sequence.
void decodeByte(InputDecoder& decoder, unsigned char byte, DecodedInput& into) {
    if (byte == 0x7F) { // what the Backspace key sends
        into.chars.push_back(8);
        return;
    }
    if (!decoder.utf8 || (byte < 0x80 && std::mbsinit(&decoder.multibyte))) {
        into.chars.push_back(byte);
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
            into.chars.push_back(byte);
        return;
    }
    const int pcByte = cp437::fromUnicode(static_cast<char32_t>(typed));
    if (pcByte > 0)
        into.chars.push_back(pcByte);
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
            into.chars.push_back(27);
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
        into.chars.push_back(27);
        decode(decoder, rest, into);
        if (decoder.pending == rest) { // an unfinished sequence after all: its bytes as typed
            for (char c : rest)
                decodeByte(decoder, static_cast<unsigned char>(c), into);
            decoder.pending.clear();
        }
    }
}

} // namespace terminal
