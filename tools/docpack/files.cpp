#include "files.hpp"

#include "platform/system/ending_signals.hpp"
#include "platform/system/follow_links.hpp"
#include "platform/system/write_all.hpp"
#include "visible_text.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void complain(const std::string& message) {
    static_cast<void>(std::fprintf(stderr, "docpack: %s\n", visibleText(message).c_str()));
}

std::optional<InputFile> readInput(const std::string& path, std::size_t limit) {
    // Non-blocking, so that a FIFO is refused at once instead of waiting in
    // open for a writer; a regular file ignores the flag.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    InputFile input{};
    if (fd < 0 || fstat(fd, &input.status) != 0) {
        complain("cannot read " + path + ": " + std::strerror(errno));
        if (fd >= 0) {
            close(fd);
        }
        return std::nullopt;
    }
    // A device or a pipe might never end.
    if (!S_ISREG(input.status.st_mode)) {
        complain(path + " is not a regular file");
        close(fd);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(input.status.st_size) > limit) {
        close(fd);
        input.cutShort = true;
        return input;
    }
    // Reading one byte past the limit tells whether the file goes on.
    uint8_t buffer[65536];
    while (input.bytes.size() <= limit) {
        const std::size_t wanted = std::min(sizeof buffer - 1, limit - input.bytes.size()) + 1;
        const ssize_t count = read(fd, buffer, wanted);
        if (count == 0) {
            break;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            complain("cannot read " + path + ": " + std::strerror(errno));
            close(fd);
            return std::nullopt;
        }
        input.bytes.insert(input.bytes.end(), buffer, buffer + count);
    }
    close(fd);
    input.cutShort = input.bytes.size() > limit;
    if (input.cutShort) {
        input.bytes.pop_back();
    }
    return input;
}

std::optional<std::string> followLinks(const std::string& path) {
    std::string target = path;
    if (!io::followLinks(target)) {
        complain("cannot write " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return target;
}

bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
    // Ending signals wait while the temporary file exists, so that a Ctrl-C or
    // a kill never leaves it behind; they act once it is renamed or removed.
    const io::EndingSignalsHeld held;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        complain("cannot create a file next to " + path + ": " + std::strerror(errno));
        return false;
    }
    int error = fchmod(fd, mode) == 0 ? 0 : errno;
    if (error == 0 && !io::writeAll(fd, bytes.data(), bytes.size())) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        complain("cannot write " + path + ": " + std::strerror(error));
        return false;
    }
    return true;
}
