// Everything a descriptor gives until its end, for a test reading a child's
// pipe.
#pragma once

#include <string>
#include <unistd.h>

inline std::string readToEnd(int fd) {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
}
