#include "platform/system/follow_links.hpp"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace io {

namespace {

// In a sticky folder that anyone may write to (/tmp), a link that neither we
// nor the folder's owner made may have been planted to send our file
// elsewhere; the kernel's protected-symlinks rule refuses to follow it, and
// so do we, whether or not that rule is on.
bool mayFollow(const std::filesystem::path& link) {
    struct stat linkStatus {};
    struct stat folderStatus {};
    const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : ".";
    if (lstat(link.c_str(), &linkStatus) != 0 || stat(folder.c_str(), &folderStatus) != 0)
        return false;
    const bool openToAll = (folderStatus.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !openToAll || linkStatus.st_uid == geteuid() || linkStatus.st_uid == folderStatus.st_uid;
}

} // namespace

bool followLinks(std::string& path) {
    // As many links as the kernel follows before it gives up with ELOOP.
    constexpr int mostLinks = 40;
    namespace fs = std::filesystem;
    fs::path at = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        // A missing file or another fault shows when the file is written.
        if (!fs::is_symlink(fs::symlink_status(at, error)))
            break;
        if (!mayFollow(at)) {
            errno = EACCES;
            return false;
        }
        const fs::path target = fs::read_symlink(at, error);
        if (error) {
            errno = error.value();
            return false;
        }
        if (links == mostLinks) {
            errno = ELOOP;
            return false;
        }
        at = at.parent_path() / target;
    }
    path = at.string();
    return true;
}

} // namespace io
