// docpack: packs a UTF-8 text into docview's document store, as a store file
// for the build or straight into a copy of a built docview program.
#include "pack.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* usage =
    "Usage: docpack DOCUMENT -o STORE\n"
    "       docpack --into PROGRAM DOCUMENT -o NEWPROGRAM\n"
    "       docpack --help\n"
    "\n"
    "Packs DOCUMENT, a UTF-8 text file, into the document store that docview\n"
    "shows. The text is converted to code page 437. Every line must have at\n"
    "most 80 characters, no tabs or other control characters, and only\n"
    "characters that code page 437 can show; the whole document must fit in\n"
    "the 64 KiB the viewer can address.\n"
    "\n"
    "  DOCUMENT -o STORE      write the store (210016 bytes) to the file STORE\n"
    "  --into PROGRAM         write a copy of the built docview PROGRAM, with\n"
    "                         its document replaced, to NEWPROGRAM; PROGRAM\n"
    "                         itself is left unchanged\n"
    "\n"
    "On any fault nothing is written: docpack names the file, line and column\n"
    "and exits with status 1.\n";

struct Arguments {
    bool help = false;
    std::string document;
    std::string output;
    std::string program; // empty unless --into
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            arguments.help = true;
        } else if ((word == "-o" || word == "--into") && i + 1 < argc) {
            (word == "-o" ? arguments.output : arguments.program) = argv[++i];
        } else if (word.empty() || word[0] == '-' || !arguments.document.empty()) {
            return std::nullopt;
        } else {
            arguments.document = word;
        }
    }
    if (!arguments.help && (arguments.document.empty() || arguments.output.empty())) {
        return std::nullopt;
    }
    return arguments;
}

void complain(const std::string& message) {
    static_cast<void>(std::fprintf(stderr, "docpack: %s\n", message.c_str()));
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        complain("cannot read " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            complain("cannot read " + path + ": " + std::strerror(errno));
            close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    close(fd);
    return bytes;
}

// Writes a temporary file next to path and renames it over path, so that a
// failed run leaves neither a half-written file nor a damaged old one.
bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        complain("cannot create a file next to " + path + ": " + std::strerror(errno));
        return false;
    }
    int error = fchmod(fd, mode) == 0 ? 0 : errno;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
        if (count >= 0) {
            done += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            error = errno;
        }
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

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool sameFile(const std::string& one, const std::string& other) {
    struct stat first {};
    struct stat second {};
    return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int packInto(const Arguments& arguments, const std::vector<uint8_t>& store) {
    if (sameFile(arguments.program, arguments.output)) {
        complain("the new program must go to another file than " + arguments.program);
        return 1;
    }
    struct stat programStatus {};
    if (stat(arguments.program.c_str(), &programStatus) != 0) {
        complain("cannot read " + arguments.program + ": " + std::strerror(errno));
        return 1;
    }
    std::optional<std::vector<uint8_t>> program = readFile(arguments.program);
    if (!program) {
        return 1;
    }
    const std::vector<std::size_t> stores = findStores(*program);
    if (stores.size() != 1) {
        complain(arguments.program +
                 (stores.empty() ? ": no document store found; is it a docview program?"
                                 : ": " + std::to_string(stores.size()) +
                                       " document stores found; cannot tell which to replace"));
        return 1;
    }
    std::copy(store.begin(), store.end(), program->begin() + static_cast<long>(stores[0]));
    return writeFileWhole(arguments.output, *program, programStatus.st_mode & 0777) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        static_cast<void>(std::fputs(usage, stderr));
        return 1;
    }
    if (arguments->help) {
        static_cast<void>(std::fputs(usage, stdout));
        return 0;
    }
    const std::optional<std::vector<uint8_t>> text = readFile(arguments->document);
    if (!text) {
        return 1;
    }
    std::vector<std::string> errors;
    const std::vector<uint8_t> store =
        packDocument(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()),
                     arguments->document, errors);
    for (const std::string& error : errors) {
        static_cast<void>(std::fprintf(stderr, "%s\n", error.c_str()));
    }
    if (!errors.empty()) {
        return 1;
    }
    if (!arguments->program.empty()) {
        return packInto(*arguments, store);
    }
    return writeFileWhole(arguments->output, store, newFileMode()) ? 0 : 1;
}
