#include "key_response.hpp"

#include <chrono>

namespace e2e {

KeyResponse respond(PtySession& run, std::string_view key, Milliseconds quiet, Milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const size_t before = run.output().size();
    const auto sent = Clock::now();
    run.send(key);
    auto last = sent;
    size_t seen = before;
    // Short reads, so that the time of the last byte is known to within one.
    for (;;) {
        const bool begun = seen != before;
        if (Clock::now() - (begun ? last : sent) >= (begun ? quiet : limit))
            break;
        run.waitQuiet(1ms, 1ms);
        if (run.output().size() != seen) {
            seen = run.output().size();
            last = Clock::now();
        }
    }
    return {seen - before, std::chrono::duration<double, std::milli>(last - sent).count()};
}

} // namespace e2e
