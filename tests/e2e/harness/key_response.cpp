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
    while (Clock::now() - (seen == before ? sent : last) < (seen == before ? limit : quiet)) {
        run.waitQuiet(1ms, 1ms);
        if (run.output().size() != seen) {
            seen = run.output().size();
            last = Clock::now();
        }
    }
    return {seen - before, std::chrono::duration<double, std::milli>(last - sent).count()};
}

} // namespace e2e
