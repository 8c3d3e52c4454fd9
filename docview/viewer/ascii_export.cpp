#include "viewer/ascii_export.hpp"

#include "document/document.hpp"
#include "platform/platform.hpp"
#include "screen/fatal.hpp"
#include "screen/text_window.hpp"
#include "viewer/key_press.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char exportName[] = "ASCII.DOX";

// The export is written to a temporary file beside ASCII.DOX and renamed onto
// it only once every byte is on the disk, so that a failed export never
// leaves a cut-off file, nor destroys the previous one.
struct PendingExport {
    char tempName[sizeof "ASCII.DOX.XXXXXX"];
    int fd;
};

// Replacing ASCII.DOX must be refused where truncating it would be: a
// directory of that name, or a file we may not write (a read-only one).
// The new file gets the old one's permissions, or those of a new file.
bool permissionsForExport(mode_t& mode) {
    struct stat existing;
    if (stat(exportName, &existing) != 0) {
        if (errno != ENOENT)
            return false;
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
        return true;
    }
    if (S_ISDIR(existing.st_mode) || access(exportName, W_OK) != 0)
        return false;
    mode = existing.st_mode & 0777;
    return true;
}

bool createExport(PendingExport& pending) {
    mode_t mode = 0;
    if (!permissionsForExport(mode))
        return false;
    std::strcpy(pending.tempName, "ASCII.DOX.XXXXXX");
    pending.fd = mkostemp(pending.tempName, O_CLOEXEC);
    if (pending.fd < 0)
        return false;
    if (fchmod(pending.fd, mode) != 0) {
        close(pending.fd);
        unlink(pending.tempName);
        return false;
    }
    return true;
}

bool writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool writeDocument(int fd) {
    for (int16_t i = 0; i < lineCount; ++i) {
        const char* line = documentLine(i);
        if (!writeAll(fd, line, std::strlen(line)) || !writeAll(fd, "\r\n", 2))
            return false;
    }
    return true;
}

// Closes the temporary file and puts it in place of ASCII.DOX, or removes it.
bool finishExport(PendingExport& pending, bool written) {
    written = written && fsync(pending.fd) == 0;
    written = close(pending.fd) == 0 && written;
    written = written && rename(pending.tempName, exportName) == 0;
    if (!written)
        unlink(pending.tempName);
    return written;
}

void writeMessage(const char* text, int16_t col, int16_t row) {
    ScreenWindow.writeColoured(text, col, row, colour::white, colour::black);
}

} // namespace

KeyCode exportAscii() {
    PendingExport pending{};
    const bool created = createExport(pending);
    platform::clearScreen();
    if (!created)
        fatalError("ERROR: QOR-DOX.DAT not found!");

    writeMessage("Creating ASCII DoX... ", 1, 1);
    const bool written = writeDocument(pending.fd);
    if (!finishExport(pending, written))
        fatalError("ERROR: ASCII.DOX could not be written!");

    writeMessage("All Done!", 23, 1);
    writeMessage("ASCII.DOX Created in current directory.", 1, 2);
    writeMessage("[ Press any key to continue ]", 1, 4);
    return waitForKeyPress();
}
