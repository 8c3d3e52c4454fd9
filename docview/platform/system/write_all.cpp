/*
 * Loops over write until every byte is taken, leaving the wait for room to a callback.
 */
#include "platform/system/write_all.hpp"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace io {

bool pollWritable(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    int result = 0;
    do
        result = poll(&ready, 1, -1);
    while (result < 0 && errno == EINTR);
    // An error or hang-up also counts as ready here; the next write then reports it.
    return result > 0;
}

bool writeAll(int fd, const void* bytes, size_t count, const WaitWritable& waitWritable) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(fd, next, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // On giving up, errno stays as waitWritable left it, such as the printer's ECANCELED.
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitWritable(fd))
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        next += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace io
