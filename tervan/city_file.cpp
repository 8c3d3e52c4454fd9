#include "city_file.hpp"

#include "arguments.hpp"
#include "messages.hpp"
#include "rewrite.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int failedStatus = 1;

// A failed seek is reported and the run goes on from wherever the file is.
void seekOrReport(int file, off_t offset, std::FILE* out) {
    if (lseek(file, offset, SEEK_SET) < 0) {
        reportError(out, ErrorMessage::seekFailed);
    }
}

// True only when all size bytes arrived: a file that ends early is refused
// rather than rewritten from bytes that were never read.
bool readWhole(int file, void* buffer, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(file, bytes + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Writes size bytes at the start of the file; returns how many were stored,
// fewer than size when a write failed part way.
std::size_t writeFromStart(int file, const std::uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = pwrite(file, bytes + done, size - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    return done;
}

// Claims the disk blocks of the data before a byte changes, so that a full
// disk refuses the write up front rather than part way through a map that
// has holes in it.
bool reserveSpace(int file) {
    int error = EINTR;
    while (error == EINTR) {
        error = posix_fallocate(file, 0, static_cast<off_t>(cityDataSize));
    }
    return error == 0;
}

// Writes the new data in place: the file keeps its inode, links, owner and
// mode. When the write fails, the original bytes go back over whatever of it
// was stored, so a failed run leaves the city as it was.
bool writeInPlace(int file, const CityBuffers& buffers) {
    if (!reserveSpace(file)) {
        return false;
    }
    const std::size_t stored = writeFromStart(file, buffers.city, cityDataSize);
    if (stored == cityDataSize && fsync(file) == 0) {
        return true;
    }
    // Put back what was stored; after a failed sync that may be all of it.
    static_cast<void>(writeFromStart(file, buffers.original, stored));
    static_cast<void>(fsync(file));
    return false;
}

int failAndClose(int file, ErrorMessage message, std::FILE* out) {
    reportError(out, message);
    close(file);
    return failedStatus;
}

// A city is a regular file; a FIFO, a device or a folder is refused before
// anything is read from it. Non-blocking, so that opening a FIFO does not wait
// for a writer (regular files ignore the flag).
int openCity(const char* fileName) {
    const int file = open(fileName, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (file >= 0 && (fstat(file, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(file);
        return -1;
    }
    return file;
}

} // namespace

int rewriteCityFile(const char* fileName, const CityBuffers& buffers, RewriteSettings& settings,
                    std::FILE* out) {
    const int file = openCity(fileName);
    if (file < 0) {
        reportError(out, ErrorMessage::openFailed, fileName);
        return failedStatus;
    }
    seekOrReport(file, 0, out);
    seekOrReport(file, nameOffset, out);
    if (!readWhole(file, buffers.name, nameSize)) {
        return failAndClose(file, ErrorMessage::nameReadFailed, out);
    }

    printPlan(out, buffers.name, settings);
    settings.rubblePercent = clampPercent(settings.rubblePercent);
    settings.radioactivePercent = clampPercent(settings.radioactivePercent);
    settings.waterPercent = clampPercent(settings.waterPercent);

    seekOrReport(file, 0, out);
    if (!readWhole(file, buffers.original, cityDataSize)) {
        return failAndClose(file, ErrorMessage::dataReadFailed, out);
    }
    std::memcpy(buffers.city, buffers.original, cityDataSize);
    rewriteMap(buffers.city, settings, out);
    if (!writeInPlace(file, buffers)) {
        return failAndClose(file, ErrorMessage::writeFailed, out);
    }
    // The data is on the disk; what close says no longer matters.
    close(file);
    return 0;
}
