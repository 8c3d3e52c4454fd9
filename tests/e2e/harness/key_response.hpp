// What one key makes a program in a PtySession write: the bytes, and the
// time from the key to the last of them. The output counts as done once it
// has begun and then nothing more has come for `quiet`; a program that
// writes a frame in one write has then written all of it.
#pragma once

#include "pty_session.hpp"

#include <cstddef>
#include <string_view>

namespace e2e {

struct KeyResponse {
    size_t bytes = 0;
    double milliseconds = 0; // key to last byte
};

// Waits up to `limit` for the first byte; none by then: 0 bytes.
KeyResponse respond(PtySession& run, std::string_view key, Milliseconds quiet = 20ms,
                    Milliseconds limit = 2000ms);

} // namespace e2e
