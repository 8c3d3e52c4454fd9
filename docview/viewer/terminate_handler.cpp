// What the program does when an exception escapes or one cannot be thrown:
// it names the exception on stderr and aborts, as the C++ runtime's own
// handler does, but without that handler's demangler of type names, which
// is a sixth of the program's code. The runtime keeps its handler in this
// variable; defining it here keeps the runtime's definition, and with it
// the demangler, out of the program.

#include "platform/system/write_all.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {

void say(const char* text) {
    static_cast<void>(io::writeAll(STDERR_FILENO, text, std::strlen(text)));
}

[[noreturn]] void endOnUncaughtException() {
    say("docview: ended by an exception");
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            say(": ");
            say(exception.what());
        } catch (...) { // NOLINT(bugprone-empty-catch): no text to show
        }
    }
    say("\n");
    std::abort();
}

} // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier): the runtime's own name for it
namespace __cxxabiv1 {
// NOLINTNEXTLINE(bugprone-reserved-identifier)
std::terminate_handler __terminate_handler = endOnUncaughtException;
} // namespace __cxxabiv1
