#include "viewer/ascii_export.hpp"

#include "document/document.hpp"
#include "platform/platform.hpp"
#include "platform/system/follow_links.hpp"
#include "platform/system/write_all.hpp"
#include "screen/fatal.hpp"
#include "screen/text_window.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char exportName[] = "ASCII.DOX";

// A regular file is written to a temporary file beside it and renamed onto
// it only once every byte is on the disk, so that a failed export never
// leaves a cut-off file, nor destroys the previous one. A device takes the
// bytes directly.
struct PendingExport {
    std::string path; // where the export goes: ASCII.DOX or what its links name
    std::string tempPath;
    int fd = -1;
    bool direct = false;
};

// Replacing a file must be refused where truncating it would be: a
// directory, or a file we may not write (a read-only one). The new file gets
// the old one's permissions, or those of a new file.
bool createExport(PendingExport& pending) {
    pending.path = exportName;
    if (!io::followLinks(pending.path))
        return false;
    mode_t mode = 0;
    struct stat existing;
    if (stat(pending.path.c_str(), &existing) == 0) {
        if (S_ISCHR(existing.st_mode) || S_ISBLK(existing.st_mode)) {
            pending.direct = true;
            pending.fd = open(pending.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            return pending.fd >= 0;
        }
        if (!S_ISREG(existing.st_mode) || access(pending.path.c_str(), W_OK) != 0)
            return false;
        mode = existing.st_mode & 0777;
    } else {
        if (errno != ENOENT)
            return false;
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    pending.tempPath = pending.path + ".XXXXXX";
    pending.fd = mkostemp(pending.tempPath.data(), O_CLOEXEC);
    if (pending.fd < 0)
        return false;
    if (fchmod(pending.fd, mode) != 0) {
        close(pending.fd);
        unlink(pending.tempPath.c_str());
        return false;
    }
    return true;
}

bool writeDocument(int fd) {
    for (int16_t i = 0; i < lineCount; ++i) {
        const char* line = documentLine(i);
        if (!io::writeAll(fd, line, std::strlen(line)) || !io::writeAll(fd, "\r\n", 2))
            return false;
    }
    return true;
}

// Closes the file and, for a temporary one, puts it in place or removes it.
bool finishExport(PendingExport& pending, bool written) {
    if (pending.direct)
        return close(pending.fd) == 0 && written;
    written = written && fsync(pending.fd) == 0;
    written = close(pending.fd) == 0 && written;
    written = written && rename(pending.tempPath.c_str(), pending.path.c_str()) == 0;
    if (!written)
        unlink(pending.tempPath.c_str());
    return written;
}

void writeMessage(const char* text, int16_t col, int16_t row) {
    ScreenWindow.writeColoured(text, col, row, colour::white, colour::black);
}

} // namespace

Key exportAscii() {
    PendingExport pending;
    const bool created = createExport(pending);
    platform::clearScreen();
    if (!created)
        fatalError("ERROR: ASCII.DOX could not be created!");

    writeMessage("Creating ASCII DoX... ", 1, 1);
    const bool written = writeDocument(pending.fd);
    if (!finishExport(pending, written))
        fatalError("ERROR: ASCII.DOX could not be written!");

    writeMessage("All Done!", 23, 1);
    writeMessage("ASCII.DOX Created in current directory.", 1, 2);
    writeMessage("[ Press any key to continue ]", 1, 4);
    return platform::readKeyPress();
}
