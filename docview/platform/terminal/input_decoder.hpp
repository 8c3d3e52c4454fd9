// Turns the bytes a terminal sends into what the PC keyboard and mouse
// driver would give: key presses and vertical mouse motion.
#pragma once

#include "platform/platform.hpp"

#include <cwchar>
#include <deque>
#include <string>
#include <string_view>

namespace terminal {

struct InputDecoder {
    // Typed characters come as UTF-8 and are taken as their code page 437
    // byte; otherwise every byte is taken as it comes.
    bool utf8 = true;
    std::string pending;        // an escape sequence begun but not finished
    std::mbstate_t multibyte{}; // a typed character begun but not finished
    int mouseRow = 0;           // where the last mouse report put the pointer; 0 none yet
    int screenRows = platform::pcScreenRows; // reports below the screen are dropped
};

struct DecodedInput {
    std::deque<Key> keys;
    int verticalMotion = 0; // in rows, downward positive; within -32768..32767
};

void decode(InputDecoder& decoder, std::string_view bytes, DecodedInput& into);

// Whether the bytes so far may still become a longer key.
bool waitingForMore(const InputDecoder& decoder);

// Nothing more came in time: what is pending stands for itself, so that a
// lone Esc is the Esc key.
void decodeTimeout(InputDecoder& decoder, DecodedInput& into);

} // namespace terminal
