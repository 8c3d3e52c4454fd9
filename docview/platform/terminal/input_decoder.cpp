#include "platform/terminal/input_decoder.hpp"

#include "platform/cp437.hpp"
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

// A report of the pointer at a terminal column and row (1-based), or of the
// wheel. A report outside the screen is dropped.
void mouseReport(InputDecoder& decoder, unsigned button, unsigned terminalCol, unsigned row,
                 DecodedInput& into) {
    const int col = static_cast<int>(terminalCol) - decoder.screenLeft;
    if (col < 1 || col > platform::screenColumns || row < 1 ||
        row > static_cast<unsigned>(decoder.screenRows))
        return;
    int motion = 0;
    if (button & 64) // the wheel: one row a notch; the pointer stays
        motion = (button & 1) ? 1 : -1;
    else if (decoder.mouseRow != 0)
        motion = static_cast<int>(row) - decoder.mouseRow;
    decoder.mouseRow = static_cast<int>(row);
    // What the driver's 16-bit counter can hold, however many reports come.
    into.verticalMotion = std::clamp(into.verticalMotion + motion, -32768, 32767);
}

// The numbers of a sequence's parameters ("<64;10;5" -> 64 10 5); none when
// one is not a short unsigned number.
std::vector<unsigned> numbersOf(std::string_view parameters) {
    constexpr unsigned largest = 9999;
    std::vector<unsigned> numbers;
    while (!parameters.empty()) {
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(parameters.data(), parameters.data() + parameters.size(), value);
        if (error != std::errc{} || value > largest)
            return {};
        numbers.push_back(value);
        parameters.remove_prefix(static_cast<size_t>(end - parameters.data()));
        if (!parameters.empty() && parameters.front() == ';')
            parameters.remove_prefix(1);
    }
    return numbers;
}

// A mouse report as a control sequence: SGR "[<button;col;row" then M (press,
// motion) or m (release), or urxvt's "[button+32;col;row" then M. True when
// the sequence is one (it is then taken, or dropped when it is out of bounds).
bool decodeMouseSequence(InputDecoder& decoder, std::string_view sequence, DecodedInput& into) {
    const char final = sequence.back();
    const bool sgr = sequence.starts_with("[<") && (final == 'M' || final == 'm');
    const bool urxvt =
        sequence.starts_with('[') && final == 'M' && sequence.find(';') != std::string_view::npos;
    if (!sgr && !urxvt)
        return false;
    const std::vector<unsigned> fields =
        numbersOf(sequence.substr(sgr ? 2 : 1, sequence.size() - (sgr ? 3 : 2)));
    if (fields.size() == 3 && (sgr || fields[0] >= 32))
        mouseReport(decoder, sgr ? fields[0] : fields[0] - 32, fields[1], fields[2], into);
    return true;
}

// ---- Reports -----------------------------------------------------------------

// The start of a cursor report: "[" and only numbers and semicolons.
bool mayBeCursorReport(const InputDecoder& decoder, std::string_view sequence) {
    return decoder.cursorReportAwaited && sequence.starts_with('[') &&
           sequence.find_first_not_of("0123456789;", 1) == std::string_view::npos;
}

// A report of the terminal's own: "[?" and parameters, or what may be an
// awaited cursor report so far.
bool isReport(const InputDecoder& decoder, std::string_view sequence) {
    return sequence.starts_with("[?") || mayBeCursorReport(decoder, sequence);
}

// The answer to DSR 6: "[row;colR".
bool decodeCursorReport(InputDecoder& decoder, std::string_view sequence, DecodedInput& into) {
    if (!sequence.ends_with('R') ||
        !mayBeCursorReport(decoder, sequence.substr(0, sequence.size() - 1)))
        return false;
    const std::vector<unsigned> fields = numbersOf(sequence.substr(1, sequence.size() - 2));
    if (fields.size() != 2 || fields[0] == 0 || fields[1] == 0)
        return false;
    decoder.cursorReportAwaited = false;
    into.cursorPlace = TerminalPlace{static_cast<int>(fields[0]), static_cast<int>(fields[1])};
    return true;
}

// The answer to DECRQM for mode 69 (left and right margins): "[?69;n$y",
// n 1 set or 2 reset (the terminal does them), 0 not recognised, 3 or 4
// permanently set or reset.
void decodeReport(std::string_view sequence, DecodedInput& into) {
    if (!sequence.ends_with("$y"))
        return;
    const std::vector<unsigned> fields = numbersOf(sequence.substr(2, sequence.size() - 4));
    if (fields.size() == 2 && fields[0] == 69)
        into.doesMargins = fields[1] == 1 || fields[1] == 2;
}

// ---- Sequences -------------------------------------------------------------

// A whole control sequence, from its introducer to its final byte.
void decodeSequence(InputDecoder& decoder, std::string_view sequence, DecodedInput& into) {
    if (sequence.starts_with("[?")) {
        decodeReport(sequence, into);
        return;
    }
    if (decodeCursorReport(decoder, sequence, into))
        return;
    if (decodeMouseSequence(decoder, sequence, into))
        return;
    if (sequence == "OM") { // keypad Enter in application mode
        into.keys.push_back(Key::enter);
        return;
    }
    if (const auto key = keyOf(withoutModifiers(sequence)))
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

constexpr unsigned char cancel = 0x18, substitute = 0x1A, bell = 0x07;

bool isFinalByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// Parameter and intermediate bytes.
bool isSequenceByte(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x3F;
}

void startSequence(InputDecoder& decoder, char introducer) {
    decoder.state = DecoderState::sequence;
    decoder.sequence.assign(1, introducer);
    decoder.overlong = false;
}

void ground(InputDecoder& decoder, unsigned char byte, DecodedInput& into) {
    if (byte == escape) {
        decoder.multibyte = {}; // a character cut off by a key
        decoder.state = DecoderState::escape;
        return;
    }
    decodeByte(decoder, byte, into);
}

void afterEscape(InputDecoder& decoder, unsigned char byte, DecodedInput& into) {
    switch (byte) {
    case '[':
    case 'O':
        startSequence(decoder, static_cast<char>(byte));
        return;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
        decoder.state = DecoderState::controlString;
        decoder.stringEndsAtBell = byte == ']';
        return;
    default: // Esc, then a key of its own (Alt held, or typed quickly)
        decoder.state = DecoderState::ground;
        into.keys.push_back(Key::esc);
        ground(decoder, byte, into);
    }
}

void inSequence(InputDecoder& decoder, unsigned char byte, DecodedInput& into) {
    std::string& sequence = decoder.sequence;
    if (sequence == "[" && byte == 'M') { // a legacy mouse report's three bytes follow
        sequence += 'M';
        decoder.state = DecoderState::mouseReport;
        return;
    }
    // The Linux console's F1-F5 are "[[" and a letter.
    if ((sequence == "[" && byte == '[') || (isSequenceByte(byte) && sequence != "[[")) {
        if (sequence.size() + 1 < longestSequence) // room for the final byte
            sequence += static_cast<char>(byte);
        else
            decoder.overlong = true; // no key is this long: consumed and dropped
        return;
    }
    decoder.state = DecoderState::ground;
    if (isFinalByte(byte)) {
        sequence += static_cast<char>(byte);
        if (!decoder.overlong)
            decodeSequence(decoder, sequence, into);
        return;
    }
    // A byte no sequence holds ends it unfinished: the sequence is dropped,
    // and the byte is taken as itself, except the two that cancel it.
    if (byte != cancel && byte != substitute)
        ground(decoder, byte, into);
}

void inMouseReport(InputDecoder& decoder, unsigned char byte, DecodedInput& into) {
    std::string& report = decoder.sequence;
    report += static_cast<char>(byte);
    if (report.size() < 5)
        return;
    // Each of button, column and row is its value + 32.
    const auto byteAt = [&report](size_t i) { return static_cast<unsigned char>(report[i]); };
    decoder.state = DecoderState::ground;
    if (byteAt(2) >= 32 && byteAt(3) >= 32 && byteAt(4) >= 32)
        mouseReport(decoder, byteAt(2) - 32u, byteAt(3) - 32u, byteAt(4) - 32u, into);
}

// What a control string holds is no key: all of it is dropped.
void inControlString(InputDecoder& decoder, unsigned char byte) {
    if (byte == escape)
        decoder.state = DecoderState::stringEscape;
    else if (byte == cancel || byte == substitute || (byte == bell && decoder.stringEndsAtBell))
        decoder.state = DecoderState::ground;
}

void step(InputDecoder& decoder, unsigned char byte, DecodedInput& into) {
    switch (decoder.state) {
    case DecoderState::ground:
        ground(decoder, byte, into);
        break;
    case DecoderState::escape:
        afterEscape(decoder, byte, into);
        break;
    case DecoderState::sequence:
        inSequence(decoder, byte, into);
        break;
    case DecoderState::mouseReport:
        inMouseReport(decoder, byte, into);
        break;
    case DecoderState::controlString:
        inControlString(decoder, byte);
        break;
    case DecoderState::stringEscape:
        // ST ends the string, after any number of Escs; any other byte ends
        // it as well and is what follows an Esc.
        if (byte == escape)
            break;
        decoder.state = DecoderState::ground;
        if (byte != '\\')
            afterEscape(decoder, byte, into);
        break;
    }
}

} // namespace

void decode(InputDecoder& decoder, std::string_view bytes, DecodedInput& into) {
    for (char byte : bytes)
        step(decoder, static_cast<unsigned char>(byte), into);
}

bool waitingForMore(const InputDecoder& decoder) {
    if (decoder.state == DecoderState::sequence && isReport(decoder, decoder.sequence))
        return false;
    return decoder.state != DecoderState::ground || !std::mbsinit(&decoder.multibyte);
}

void decodeTimeout(InputDecoder& decoder, DecodedInput& into) {
    if (!waitingForMore(decoder))
        return; // a report of the terminal's own waits for its end
    decoder.multibyte = {};
    const DecoderState state = decoder.state;
    decoder.state = DecoderState::ground;
    if (state == DecoderState::escape)
        into.keys.push_back(Key::esc);
    if (state == DecoderState::sequence) {
        // Typed, not sent: Esc and the keys after it.
        into.keys.push_back(Key::esc);
        if (!decoder.overlong)
            for (char c : decoder.sequence)
                decodeByte(decoder, static_cast<unsigned char>(c), into);
    }
    decoder.sequence.clear();
    decoder.overlong = false;
}

} // namespace terminal
