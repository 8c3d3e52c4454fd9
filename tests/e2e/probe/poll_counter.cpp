// Loaded into a program with LD_PRELOAD, counts its calls of poll in the
// eight bytes of the file that POLL_COUNT_FILE names, which another process
// reads while the program runs. The calls themselves go on as they would.

// The fortified headers define poll inline; this file defines the real one.
#undef _FORTIFY_SOURCE

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t>* counter() {
    static std::atomic<uint64_t>* const shared = []() -> std::atomic<uint64_t>* {
        const char* path = std::getenv("POLL_COUNT_FILE");
        const int fd = path != nullptr ? ::open(path, O_RDWR | O_CLOEXEC) : -1;
        if (fd < 0)
            return nullptr;
        void* page = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        return page == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(page);
    }();
    return shared;
}

void count() {
    if (std::atomic<uint64_t>* shared = counter())
        shared->fetch_add(1);
}

using PollFunction = int (*)(pollfd*, nfds_t, int);

} // namespace

extern "C" int poll(pollfd* fds, nfds_t nfds, int timeout) {
    static const auto real = reinterpret_cast<PollFunction>(dlsym(RTLD_NEXT, "poll"));
    count();
    return real(fds, nfds, timeout);
}
