#include "city_file.hpp"

#include "arguments.hpp"
#include "messages.hpp"
#include "rewrite.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/file.h>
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

// The bytes past the city data, which the new file must keep.
bool copyTail(int from, int to) {
    std::uint8_t chunk[16384];
    for (off_t at = static_cast<off_t>(cityDataSize);;) {
        const ssize_t got = pread(from, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        if (!writeWhole(to, chunk, static_cast<std::size_t>(got))) {
            return false;
        }
        at += got;
    }
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// A city is a regular file; a FIFO, a device or a folder is refused before
// anything is read from it. Non-blocking, so that opening a FIFO does not wait
// for a writer (regular files ignore the flag). The lock is held until the
// file is closed, so that two runs on one city take turns. A run that waited
// may find the name now leads to the file the other run put in its place,
// and then starts again on that one.
int openLockedCity(const char* fileName) {
    for (;;) {
        const int file = open(fileName, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0) {
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(file);
            return -1;
        }
        int locked = flock(file, LOCK_EX);
        while (locked != 0 && errno == EINTR) {
            locked = flock(file, LOCK_EX);
        }
        if (locked != 0) {
            close(file);
            return -1;
        }
        if (stat(fileName, &named) == 0 && sameFile(named, opened)) {
            return file;
        }
        close(file);
    }
}

// Blocks the ending signals; returns the mask to put back.
sigset_t holdEndingSignals() {
    sigset_t ending;
    sigset_t before;
    sigemptyset(&ending);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &before);
    return before;
}

// The new file's name beside the city, a fixed one, so that one left by a
// run killed part way is the next run's to remove. False when the name would
// be too long.
bool newFileName(const char* city, char (&name)[PATH_MAX]) {
    const char* slash = std::strrchr(city, '/');
    const int folderLength = slash == nullptr ? 0 : static_cast<int>(slash - city + 1);
    const int length =
        std::snprintf(name, sizeof name, "%.*s.%s.tervan", folderLength, city, city + folderLength);
    return length > 0 && static_cast<std::size_t>(length) < sizeof name;
}

// An unnamed file in the folder of path (absolute), given its name only once
// it is complete, so that even a SIGKILL while it is written and flushed
// leaves nothing behind. -1 with errno set where the file system cannot make
// one.
int openUnnamed(const char* path) {
    char folder[PATH_MAX];
    const auto length = static_cast<int>(std::strrchr(path, '/') - path);
    // Cannot be cut short: the folder is a part of path, itself of PATH_MAX.
    static_cast<void>(std::snprintf(folder, sizeof folder, "%.*s", length == 0 ? 1 : length, path));
    return open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

bool nameUnnamed(int made, const char* newPath) {
    char self[32]; // room for any descriptor's number
    static_cast<void>(std::snprintf(self, sizeof self, "/proc/self/fd/%d", made));
    return linkat(AT_FDCWD, self, AT_FDCWD, newPath, AT_SYMLINK_FOLLOW) == 0;
}

// Makes the new file, complete with the city's owner and mode, names it
// newPath and renames it over path; on a fault, removes it.
bool makeAndRename(int file, const struct stat& opened, const char* path, const char* newPath,
                   const std::uint8_t* city) {
    if (unlink(newPath) != 0 && errno != ENOENT) {
        return false;
    }
    int made = openUnnamed(path);
    bool named = false;
    if (made < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        made = open(newPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        named = true;
    }
    if (made < 0) {
        return false;
    }
    // The owner before the mode: a change of owner clears set-id bits.
    bool complete = writeWhole(made, city, cityDataSize) && copyTail(file, made) &&
                    ((opened.st_uid == geteuid() && opened.st_gid == getegid()) ||
                     fchown(made, opened.st_uid, opened.st_gid) == 0) &&
                    fchmod(made, opened.st_mode & 07777) == 0 && fsync(made) == 0;
    if (complete && !named) {
        complete = named = nameUnnamed(made, newPath);
    }
    const bool closed = close(made) == 0;
    if (complete && closed && rename(newPath, path) == 0) {
        return true;
    }
    if (named) {
        unlink(newPath);
    }
    return false;
}

// Makes a complete new city file (the rewritten data, then the old file's
// bytes past it, with its owner and mode) and renames it over the city, so
// that whatever kills the run, the city holds either its old bytes or all of
// the new ones. The file behind any links is replaced, the links stay; other
// hard links to it keep the old map. Ending signals wait meanwhile, so that a
// Ctrl-C never leaves the new file half made; they act once it is in place.
bool replaceCity(int file, const char* fileName, const std::uint8_t* city) {
    char path[PATH_MAX];
    char newPath[PATH_MAX];
    struct stat opened {};
    struct stat target {};
    if (realpath(fileName, path) == nullptr || fstat(file, &opened) != 0 ||
        stat(path, &target) != 0 || !sameFile(opened, target) || !newFileName(path, newPath)) {
        return false;
    }
    const sigset_t before = holdEndingSignals();
    const bool replaced = makeAndRename(file, opened, path, newPath, city);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return replaced;
}

int failAndClose(int file, ErrorMessage message, std::FILE* out) {
    reportError(out, message);
    close(file);
    return failedStatus;
}

} // namespace

int rewriteCityFile(const char* fileName, const CityBuffers& buffers, RewriteSettings& settings,
                    std::FILE* out) {
    const int file = openLockedCity(fileName);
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
    if (!readWhole(file, buffers.city, cityDataSize)) {
        return failAndClose(file, ErrorMessage::dataReadFailed, out);
    }
    rewriteMap(buffers.city, settings, out, isatty(fileno(out)) == 1);
    if (!replaceCity(file, fileName, buffers.city)) {
        return failAndClose(file, ErrorMessage::writeFailed, out);
    }
    // Closing lets the next run in; the new file is already in place.
    close(file);
    return 0;
}
