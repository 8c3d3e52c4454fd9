#include "new_file.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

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
    // The mode is 0666 less the umask, as for any new file.
    file.descriptor = open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file.descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    file.path = path;
    return true;
}

bool publishNewFile(NewFile& file, std::string& error) {
    // Ending signals wait until the new file has its name.
    sigset_t ending;
    sigset_t before;
    sigemptyset(&ending);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &before);
    const bool linked = linkIn(file.descriptor, file.path);
    if (!linked) {
        error = std::strerror(errno);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    discardNewFile(file);
    return linked;
}

void discardNewFile(NewFile& file) {
    if (file.descriptor >= 0) {
        close(file.descriptor);
        file.descriptor = -1;
    }
}
