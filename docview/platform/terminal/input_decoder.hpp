// Turns the bytes a terminal sends into what the PC keyboard and mouse
// driver would give: key presses and vertical mouse motion.
#pragma once

#include "platform/platform.hpp"

#include <cwchar>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

// Where the decoder stands between two bytes.
enum class DecoderState {
    ground,        // between keys
    escape,        // after an Esc
    sequence,      // in a control sequence (CSI, SS3) or the Linux console's F1-F5
    mouseReport,   // in a legacy mouse report: CSI M and three bytes
    controlString, // in an OSC, DCS, APC, PM or SOS string, up to its terminator
    stringEscape,  // after an Esc in a control string: ST if a backslash follows
};

// A place on the terminal, as the terminal counts: from 1.
struct TerminalPlace {
    int row = 0, col = 0;
};

struct InputDecoder {
    // Typed characters come as UTF-8 and are taken as their code page 437
    // byte; otherwise every byte is taken as it comes.
    bool utf8 = true;
    DecoderState state = DecoderState::ground;
    // The sequence or mouse report so far, from its introducer ('[' or 'O')
    // on: at most a key's or a report's length. A longer sequence is
    // consumed without being kept.
    std::string sequence;
    bool overlong = false;
    bool stringEndsAtBell = false; // an OSC may end with BEL instead of ST
    std::mbstate_t multibyte{};    // a typed character begun but not finished
    int mouseRow = 0;              // where the last mouse report put the pointer; 0 none yet
    // Where the screen stands on the terminal: reports off it are dropped.
    int screenLeft = 0; // terminal columns left of it
    int screenRows = platform::pcScreenRows;
    // Asked where its cursor is (DSR 6): the answer, "CSI row;col R", is no
    // key, though a modified F3 looks the same. Only the first counts.
    bool cursorReportAwaited = false;
};

struct DecodedInput {
    std::deque<Key> keys;
    int verticalMotion = 0; // in rows, downward positive; within -32768..32767
    // The terminal's report of whether it does left and right margins
    // (its answer to DECRQM of mode 69), when one came.
    std::optional<bool> doesMargins;
    std::optional<TerminalPlace> cursorPlace; // the answer to DSR 6, when it came
};

void decode(InputDecoder& decoder, std::string_view bytes, DecodedInput& into);

// Whether the bytes so far may still become a longer key. A report of the
// terminal's own ("CSI ?", which no key sends, or an awaited cursor report)
// waits for its end however long that takes, so that one split across a
// slow line never becomes keys.
bool waitingForMore(const InputDecoder& decoder);

// Nothing more came in time: what is pending stands for itself, so that a
// lone Esc is the Esc key and an unfinished sequence its keys as typed; an
// unfinished control string or mouse report is dropped. A report of the
// terminal's own is left to finish.
void decodeTimeout(InputDecoder& decoder, DecodedInput& into);

} // namespace terminal
