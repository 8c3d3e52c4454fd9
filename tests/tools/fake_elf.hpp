// A small ELF file around a body of bytes, for docpack's checks that a
// program is whole: the header, one program header that loads the body, the
// body, then the section headers (the null section, one section holding the
// body, and a .bss that takes no file bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ElfForm {
    bool is64 = true;
    bool bigEndian = false;
};

inline std::string elfAround(const std::string& body, ElfForm form = {}) {
    const std::size_t headerSize = form.is64 ? 64 : 52;
    const std::size_t programEntry = form.is64 ? 56 : 32;
    const std::size_t sectionEntry = form.is64 ? 64 : 40;
    const std::size_t address = form.is64 ? 8 : 4;
    const std::size_t bodyAt = headerSize + programEntry;
    const std::size_t sectionsAt = bodyAt + body.size();
    std::string file(sectionsAt + 3 * sectionEntry, '\0');
    const auto put = [&](std::size_t at, uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            file[at + (form.bigEndian ? size - 1 - i : i)] = static_cast<char>(value >> (8 * i));
        }
    };
    file.replace(0, 4,
                 "\x7F"
                 "ELF");
    file[4] = form.is64 ? 2 : 1;
    file[5] = form.bigEndian ? 2 : 1;
    file[6] = 1;   // version
    put(16, 2, 2); // an executable
    // e_phoff, e_shoff, e_phentsize, e_phnum, e_shentsize, e_shnum
    put(form.is64 ? 32 : 28, headerSize, address);
    put(form.is64 ? 40 : 32, sectionsAt, address);
    put(form.is64 ? 54 : 42, programEntry, 2);
    put(form.is64 ? 56 : 44, 1, 2);
    put(form.is64 ? 58 : 46, sectionEntry, 2);
    put(form.is64 ? 60 : 48, 3, 2);
    // The loadable segment: p_type, p_offset, p_filesz.
    put(headerSize, 1, 4);
    put(headerSize + (form.is64 ? 8 : 4), bodyAt, address);
    put(headerSize + (form.is64 ? 32 : 16), body.size(), address);
    file.replace(bodyAt, body.size(), body);
    // Sections 1 (PROGBITS) and 2 (NOBITS, far past the file's end): sh_type,
    // sh_offset, sh_size.
    const std::size_t progbits = sectionsAt + sectionEntry;
    const std::size_t nobits = progbits + sectionEntry;
    put(progbits + 4, 1, 4);
    put(progbits + (form.is64 ? 24 : 16), bodyAt, address);
    put(progbits + (form.is64 ? 32 : 20), body.size(), address);
    put(nobits + 4, 8, 4);
    put(nobits + (form.is64 ? 24 : 16), file.size(), address);
    put(nobits + (form.is64 ? 32 : 20), 1 << 20, address);
    return file;
}
