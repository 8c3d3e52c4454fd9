// A program that throws what nothing catches, linked as docview is and with
// docview's terminate handler, for the test of what that handler does.
#include <stdexcept>
#include <sys/resource.h>

// NOLINTNEXTLINE(bugprone-exception-escape): the escape is the probe's point
int main() {
    // The abort that follows leaves no core file behind.
    const rlimit noCore{0, 0};
    static_cast<void>(setrlimit(RLIMIT_CORE, &noCore));
    throw std::runtime_error("the probe's own failure");
}
