#include "city_file.hpp"

#include "arguments.hpp"
#include "messages.hpp"
#include "rewrite.hpp"

#include <cerrno>
#include <fcntl.h>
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

// True only when every byte was stored; a write that stops short is a failure.
bool writeWhole(int file, const std::uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(file, bytes + done, size - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The new map only counts as written once it has reached the disk.
bool syncAndClose(int file) {
    const bool synced = fsync(file) == 0;
    const bool closed = close(file) == 0;
    return synced && closed;
}

int failAndClose(int file, ErrorMessage message, std::FILE* out) {
    reportError(out, message);
    close(file);
    return failedStatus;
}

} // namespace

int rewriteCityFile(const char* fileName, std::uint8_t* city, char* name, RewriteSettings& settings,
                    std::FILE* out) {
    const int file = open(fileName, O_RDWR | O_CLOEXEC);
    if (file < 0) {
        reportError(out, ErrorMessage::openFailed, fileName);
        return failedStatus;
    }
    seekOrReport(file, 0, out);
    seekOrReport(file, nameOffset, out);
    if (!readWhole(file, name, nameSize)) {
        return failAndClose(file, ErrorMessage::nameReadFailed, out);
    }

    printPlan(out, name, settings);
    settings.rubblePercent = clampPercent(settings.rubblePercent);
    settings.radioactivePercent = clampPercent(settings.radioactivePercent);
    settings.waterPercent = clampPercent(settings.waterPercent);

    seekOrReport(file, 0, out);
    if (!readWhole(file, city, cityDataSize)) {
        return failAndClose(file, ErrorMessage::dataReadFailed, out);
    }
    rewriteMap(city, settings, out);
    seekOrReport(file, 0, out);
    if (!writeWhole(file, city, cityDataSize)) {
        return failAndClose(file, ErrorMessage::writeFailed, out);
    }
    if (!syncAndClose(file)) {
        reportError(out, ErrorMessage::writeFailed);
        return failedStatus;
    }
    return 0;
}
