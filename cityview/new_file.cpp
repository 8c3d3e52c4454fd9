#include "new_file.hpp"

#include "platform/system/ending_signals.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The named new file that an ending signal removes before it ends the
// process; empty when there is none.
char pendingName[PATH_MAX];

void removePendingAndEnd(int signal) {
    if (pendingName[0] != '\0') {
        unlink(pendingName);
    }
    static_cast<void>(std::signal(signal, SIG_DFL));
    static_cast<void>(raise(signal));
}

// The fallback: a new file named path.XXXXXX, as a new file's mode.
bool createNamedFile(const std::string& path, NewFile& file, std::string& error) {
    std::string name = path + ".XXXXXX";
    if (name.size() >= sizeof pendingName) {
        error = std::strerror(ENAMETOOLONG);
        return false;
    }
    const io::EndingSignalsHeld held;
    file.descriptor = mkostemp(name.data(), O_CLOEXEC);
    const mode_t mask = umask(0);
    umask(mask);
    if (file.descriptor < 0 || fchmod(file.descriptor, 0666 & ~mask) != 0) {
        error = std::strerror(errno);
        if (file.descriptor >= 0) {
            close(file.descriptor);
            unlink(name.c_str());
            file.descriptor = -1;
        }
        return false;
    }
    std::memcpy(pendingName, name.c_str(), name.size() + 1);
    for (const int signal : io::endingSignals) {
        static_cast<void>(std::signal(signal, removePendingAndEnd));
    }
    file.ownName = name;
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link cannot replace a file, and a second name for the moment between
// linking and renaming would be left behind by a kill in that moment. So
// the old file is unlinked first: in the microseconds between, the path
// names no file, but never a part of one, and no other name is left.
bool linkIn(int descriptor, const std::string& path) {
    const std::string source = "/proc/self/fd/" + std::to_string(descriptor);
    // Another process may link its own file in between: then again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        if (errno != EEXIST || (unlink(path.c_str()) != 0 && errno != ENOENT)) {
            return false;
        }
    }
    return false;
}

} // namespace

bool createNewFile(const std::string& path, NewFile& file, std::string& error) {
    file.path = path;
    // The mode is 0666 less the umask, as for any new file.
    file.descriptor = open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file.descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        return createNamedFile(path, file, error);
    }
    if (file.descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool publishNewFile(NewFile& file, std::string& error) {
    bool published = false;
    {
        // Ending signals wait until the new file has its path.
        const io::EndingSignalsHeld held;
        published = file.ownName.empty()
                        ? linkIn(file.descriptor, file.path)
                        : std::rename(file.ownName.c_str(), file.path.c_str()) == 0;
        if (!published) {
            error = std::strerror(errno);
        } else {
            file.ownName.clear();
            pendingName[0] = '\0';
        }
    }
    discardNewFile(file);
    return published;
}

void discardNewFile(NewFile& file) {
    const io::EndingSignalsHeld held;
    if (file.descriptor >= 0) {
        close(file.descriptor);
        file.descriptor = -1;
    }
    if (!file.ownName.empty()) {
        unlink(file.ownName.c_str());
        file.ownName.clear();
        pendingName[0] = '\0';
    }
}
