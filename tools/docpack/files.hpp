// docpack's file handling: inputs read whole up to a limit, the output
// found through its links and replaced whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

// Prints "docpack: message" on standard error, control and format
// characters named, never sent raw.
void complain(const std::string& message);

struct InputFile {
    std::vector<uint8_t> bytes;
    struct stat status; // of the file as opened
    bool cutShort;      // it holds more than the limit; bytes has at most the limit
};

// Reads at most limit bytes of a regular file; a larger one is not read at
// all. On a fault, or for anything but a regular file, complains and gives
// nothing.
std::optional<InputFile> readInput(const std::string& path, std::size_t limit);

// The file that path names once every symbolic link is followed: for a
// dangling link, the name its target would have. Complains and gives
// nothing when the links run in a loop or cannot be read.
std::optional<std::string> followLinks(const std::string& path);

// Writes a temporary file in path's folder and renames it over path, so
// that a failed run leaves neither a half-written file nor a damaged old
// one; an ending signal waits until the temporary file is gone. Complains
// and gives false on a fault.
bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode);
