#include "platform/system/follow_links.hpp"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {

// The folder part of a path as the system reads it: up to its last slash,
// "/" for an entry of the root, empty for a bare name.
std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// In a sticky folder that anyone may write to (/tmp), a link that neither we
// nor the folder's owner made may have been planted to send our file
// elsewhere; the kernel's protected-symlinks rule refuses to follow it, and
// so do we, whether or not that rule is on.
bool mayFollow(const std::string& link, const struct stat& linkStatus) {
    struct stat folderStatus {};
    const std::string folder = folderOf(link);
    if (stat(folder.empty() ? "." : folder.c_str(), &folderStatus) != 0)
        return false;
    const bool openToAll = (folderStatus.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !openToAll || linkStatus.st_uid == geteuid() || linkStatus.st_uid == folderStatus.st_uid;
}

} // namespace

bool followLinks(std::string& path) {
    // As many links as the kernel follows before it gives up with ELOOP.
    constexpr int mostLinks = 40;
    for (int links = 0;; ++links) {
        struct stat linkStatus {};
        // A missing file or another fault shows when the file is written.
        if (lstat(path.c_str(), &linkStatus) != 0 || !S_ISLNK(linkStatus.st_mode))
            return true;
        if (!mayFollow(path, linkStatus)) {
            errno = EACCES;
            return false;
        }
        // A target as long as the buffer may have been cut short; the
        // system would not follow one that long either.
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) == target.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        if (links == mostLinks) {
            errno = ELOOP;
            return false;
        }
        target.resize(static_cast<size_t>(length));
        const std::string folder = folderOf(path);
        if (target.starts_with('/') || folder.empty()) {
            path = target;
        } else {
            path = folder == "/" ? "" : folder;
            path += '/';
            path += target;
        }
    }
}

} // namespace io
