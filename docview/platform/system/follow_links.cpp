#include "follow_links.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace io {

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
