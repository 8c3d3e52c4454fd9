/*
 * Finds a terminal type's compiled terminfo file, checks it and reads capabilities out of its
 * bytes on request. A search builds one path per place in order, and the first file that can be
 * read is parsed, whatever the parse then yields. Parsing works out where each section starts and
 * proves once that they all fit in the file. The accessors rely on that check and test just the
 * index and, for strings, the offset, so they need a Description that came from parsing.
 */
#include "platform/terminal/description.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace terminal::terminfo {

namespace {

constexpr int legacyMagic = 0432, wideMagic = 01036; // 2-byte and 4-byte numbers
constexpr size_t headerSize = 12;
constexpr size_t largestFile = 32768; // the compiler writes no larger one

// Builds the value from its highest byte down, then narrows it to a signed type of that size: 1A
// 01 gives 0x011A, which is 0432, and FF FF gives -1. The caller sees to it that the bytes are
// there.
int littleEndian(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return size == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
}

std::optional<std::string> readFile(const std::string& path) {
    // Not held up by a FIFO or a device named as a description.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return std::nullopt;
    // Room for the file as it stands and a byte more: a file that has more
    // than that, or more than a description can have, is not taken.
    struct stat status {};
    const size_t room = fstat(file, &status) == 0 && status.st_size >= 0
                            ? std::min(static_cast<size_t>(status.st_size), largestFile) + 1
                            : largestFile + 1;
    std::string bytes(room, '\0');
    size_t got = 0;
    ssize_t n = 0;
    // A read may return less than asked, so it goes on until the end (0), an error (-1) or a full
    // buffer. A file of 1000 bytes has room for 1001 and ends at 1000; reaching 1001 means it grew
    // after fstat.
    while (got < bytes.size() && (n = read(file, bytes.data() + got, bytes.size() - got)) > 0)
        got += static_cast<size_t>(n);
    (void)close(file);
    if (n < 0 || got > largestFile || got == room)
        return std::nullopt;
    bytes.resize(got);
    return bytes;
}

// The places to look, in order. The environment's places are not taken
// when docview runs with more rights than its user (secure_getenv).
std::vector<std::string> places() {
    std::vector<std::string> result;
    if (const char* own = secure_getenv("TERMINFO"); own != nullptr && *own != 0)
        result.emplace_back(own);
    if (const char* home = secure_getenv("HOME"); home != nullptr && *home != 0)
        result.push_back(std::string(home) + "/.terminfo");
    if (const char* list = secure_getenv("TERMINFO_DIRS"); list != nullptr && *list != 0) {
        // Each turn takes the text up to the next colon, so "/a::/b" gives /a, the default place
        // and /b.
        for (const char* p = list;; ++p) {
            const char* end = std::strchr(p, ':');
            const std::string place(p, end != nullptr ? end : p + std::strlen(p));
            result.push_back(place.empty() ? "/usr/share/terminfo" : place);
            if (end == nullptr)
                break;
            p = end;
        }
    }
    for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        result.emplace_back(system);
    return result;
}

} // namespace

std::optional<Description> parseDescription(std::string bytes) {
    if (bytes.size() < headerSize)
        return std::nullopt;
    const int magic = littleEndian(bytes, 0, 2);
    if (magic != legacyMagic && magic != wideMagic)
        return std::nullopt;
    Description d;
    d.numberSize = magic == wideMagic ? 4 : 2;
    const int namesSize = littleEndian(bytes, 2, 2);
    d.flagCount = littleEndian(bytes, 4, 2);
    d.numberCount = littleEndian(bytes, 6, 2);
    d.stringCount = littleEndian(bytes, 8, 2);
    d.tableSize = littleEndian(bytes, 10, 2);
    if (namesSize < 0 || d.flagCount < 0 || d.numberCount < 0 || d.stringCount < 0 ||
        d.tableSize < 0)
        return std::nullopt;
    const auto size = [](int count) { return static_cast<size_t>(count); };
    d.flagsAt = headerSize + size(namesSize);
    d.numbersAt = d.flagsAt + size(d.flagCount);
    d.numbersAt += d.numbersAt % 2; // numbers start on an even byte
    d.offsetsAt = d.numbersAt + size(d.numberCount) * size(d.numberSize);
    d.tableAt = d.offsetsAt + 2 * size(d.stringCount);
    // The counts are at most 32767 each, so these sums cannot overflow. With 25 bytes of names and
    // 38 flags, the flags start at 37 and end at 75, and the numbers start at 76.
    if (d.tableAt + size(d.tableSize) > bytes.size())
        return std::nullopt;
    d.bytes = std::move(bytes);
    return d;
}

std::optional<Description> findDescription(std::string_view type) {
    if (type.empty() || type.find('/') != std::string_view::npos)
        return std::nullopt;
    const std::string name(type);
    for (std::string path : places()) {
        // Files lie under the first letter of their name, as in /usr/share/terminfo/x/xterm. The
        // check for an empty type above is what makes name[0] a real letter.
        path.append("/").append(1, name[0]).append("/").append(name);
        if (std::optional<std::string> bytes = readFile(path))
            return parseDescription(std::move(*bytes));
    }
    return std::nullopt;
}

// Here and in the two below just the upper bound is tested: the index must not be negative. A flag
// byte other than 1 counts as not set.
bool flag(const Description& d, int index) {
    return index < d.flagCount && d.bytes[d.flagsAt + static_cast<size_t>(index)] == 1;
}

int number(const Description& d, int index) {
    if (index >= d.numberCount)
        return -1;
    const int value = littleEndian(
        d.bytes, d.numbersAt + static_cast<size_t>(index) * static_cast<size_t>(d.numberSize),
        d.numberSize);
    return value < 0 ? -1 : value; // absent or cancelled
}

// The result points into d.bytes, so it lasts only while d lives and its bytes stay unchanged.
const char* string(const Description& d, int index) {
    if (index >= d.stringCount)
        return nullptr;
    const int offset = littleEndian(d.bytes, d.offsetsAt + 2 * static_cast<size_t>(index), 2);
    if (offset < 0 || offset >= d.tableSize) // absent, cancelled, or outside the table
        return nullptr;
    const char* text = d.bytes.data() + d.tableAt + static_cast<size_t>(offset);
    const size_t room = static_cast<size_t>(d.tableSize - offset);
    // A string must end inside the table, or a reader would run past it.
    return std::memchr(text, 0, room) != nullptr ? text : nullptr;
}

} // namespace terminal::terminfo
