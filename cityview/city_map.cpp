/*
 * Loads the name and the map bytes of a city file through one descriptor. The file is opened first
 * and then judged by fstat on that descriptor, so the check and the reads concern the same file
 * even if the path is replaced meanwhile. The error text carries the outcome between the steps:
 * reading starts only while it is empty.
 */
#include "city_map.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The reason for a refused file, or an empty text for a city.
std::string refusal(const struct stat& file) {
    if (S_ISDIR(file.st_mode)) {
        return "is a directory";
    }
    if (!S_ISREG(file.st_mode)) {
        return "is not a regular file";
    }
    if (file.st_size < static_cast<off_t>(cityDataSize)) {
        return "is too short for a city file (" + std::to_string(file.st_size) +
               " bytes; a city has at least " + std::to_string(cityDataSize) + ")";
    }
    return "";
}

// A single pread may return fewer bytes than asked, so this loops until size bytes are in. A
// result of zero means the file ended early, for example because it shrank after its size was
// checked, and errno says nothing then.
bool readAt(int file, std::size_t offset, std::uint8_t* bytes, std::size_t size,
            std::string& error) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            pread(file, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? std::strerror(errno) : "ended while it was read";
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool readCity(int file, CityMap& map, std::string& error) {
    std::array<std::uint8_t, nameSize> name{};
    if (!readAt(file, nameOffset, name.data(), name.size(), error) ||
        !readAt(file, mapOffset, map.bytes.data(), map.bytes.size(), error)) {
        return false;
    }
    // A name that fills all nameSize bytes has no zero byte; find then returns the end and the
    // whole array is kept.
    const auto end = std::find(name.begin(), name.end(), 0);
    map.name.assign(name.begin(), end);
    return true;
}

} // namespace

bool loadCity(const std::string& path, CityMap& map, std::string& error) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Zeroed because device and inode are copied from it below even when fstat fails.
    struct stat status {};
    if (fstat(file, &status) != 0) {
        error = std::strerror(errno);
    } else {
        // An accepted file assigns an empty text here, which also clears anything the caller left
        // in error.
        error = refusal(status);
    }
    const bool loaded = error.empty() && readCity(file, map, error);
    map.device = status.st_dev;
    map.inode = status.st_ino;
    close(file);
    return loaded;
}
