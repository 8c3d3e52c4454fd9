#include "elf_file.hpp"

#include <cstddef>

namespace {

// One table of the ELF header, found through the header's fields: where it
// lies, the size of an entry and the count; in each entry, where the file
// bytes it describes start and how many there are. Sections have a type,
// and one type takes no bytes of the file (SHT_NOBITS, as .bss).
struct Table {
    const char* name;
    std::size_t offsetField, entrySizeField, countField;
    std::size_t extentOffset, extentSize;
    bool typed;
};

struct Layout {
    std::size_t headerSize;
    std::size_t addressSize;
    Table programHeaders;
    Table sectionHeaders;
};

constexpr Layout elf32 = {
    52, 4, {"program", 28, 42, 44, 4, 16, false}, {"section", 32, 46, 48, 16, 20, true}};
constexpr Layout elf64 = {
    64, 8, {"program", 32, 54, 56, 8, 32, false}, {"section", 40, 58, 60, 24, 32, true}};

constexpr uint64_t typeWithoutBytes = 8;
constexpr std::size_t typeField = 4;

struct Reader {
    const std::vector<uint8_t>& file;
    bool bigEndian;

    // The caller has checked that the field lies inside the file.
    uint64_t field(uint64_t at, std::size_t size) const {
        uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value = value << 8 | file[at + (bigEndian ? i : size - 1 - i)];
        }
        return value;
    }
};

bool inside(uint64_t offset, uint64_t size, uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

std::string tableFault(const Reader& reader, std::size_t addressSize, const Table& table) {
    const uint64_t start = reader.field(table.offsetField, addressSize);
    const uint64_t entrySize = reader.field(table.entrySizeField, 2);
    const uint64_t count = reader.field(table.countField, 2);
    const uint64_t fileSize = reader.file.size();
    if (count == 0) {
        return "";
    }
    if (entrySize < table.extentSize + addressSize || !inside(start, entrySize * count, fileSize)) {
        return std::string("is cut short or damaged: its ") + table.name +
               " headers lie past its end";
    }
    for (uint64_t entry = start; entry < start + entrySize * count; entry += entrySize) {
        const bool takesBytes =
            !table.typed || reader.field(entry + typeField, 4) != typeWithoutBytes;
        if (takesBytes && !inside(reader.field(entry + table.extentOffset, addressSize),
                                  reader.field(entry + table.extentSize, addressSize), fileSize)) {
            return std::string("is cut short or damaged: a ") + table.name +
                   " header describes bytes past its end";
        }
    }
    return "";
}

} // namespace

std::string elfFault(const std::vector<uint8_t>& file) {
    const bool isElf = file.size() >= 6 && file[0] == 0x7F && file[1] == 'E' && file[2] == 'L' &&
                       file[3] == 'F' && (file[4] == 1 || file[4] == 2) &&
                       (file[5] == 1 || file[5] == 2);
    if (!isElf) {
        return "is not an ELF program";
    }
    const Layout& layout = file[4] == 1 ? elf32 : elf64;
    if (file.size() < layout.headerSize) {
        return "is cut short: its ELF header is incomplete";
    }
    const Reader reader{file, file[5] == 2};
    std::string fault = tableFault(reader, layout.addressSize, layout.programHeaders);
    return fault.empty() ? tableFault(reader, layout.addressSize, layout.sectionHeaders) : fault;
}
