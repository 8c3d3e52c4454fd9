/*
 * Makes city files with known contents, reads their cells back, and holds the texts that tervan's
 * output is compared with. A test builds bytes with makeCity, puts them on disk with writeFile,
 * and after a run takes them back with readFile and looks at cells through cellAt. The contents
 * depend only on name and size, so equal calls give equal cities.
 */
#include "city_fixture.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

Bytes makeCity(const std::string& name, std::size_t size) {
    Bytes city(size);
    // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so shifted data
    // shows. Byte 9 is 286, stored as 30.
    for (std::size_t i = 0; i < size; ++i) {
        city[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    // The field covers bytes 2 to 65. A longer name is cut at 64 characters, and a short file ends
    // the loop early.
    for (std::size_t i = 0; i < 64 && 2 + i < size; ++i) {
        city[2 + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
    }
    return city;
}

std::uint16_t cellAt(const Bytes& city, std::size_t cell) {
    const std::size_t pos = firstCellOffset + 2 * cell;
    // at() throws if the file ends before the cell. Cell 0 of an unchanged city is bytes 0x57 and
    // 0x76, read as 0x5776.
    return static_cast<std::uint16_t>(city.at(pos) << 8 | city.at(pos + 1));
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well, since writing to an unopened stream fails.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A file that cannot be opened reads as empty, with no error.
Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const std::string bannerText = "\n"
                               "Program : TERVAN\n"
                               "Version : 1.00 March 3 1990\n"
                               "Author  : Maravec\n"
                               "\n";

const std::string usageText = "\n"
                              "USAGE: TERVAN city [/option] ...\n"
                              "Command Line Arguments:\n"
                              "Use Only One Of These...\n"
                              "\t/G   Ground\n"
                              "\t/F   Forest\n"
                              "\t/P   Parks\n"
                              "Use As Many Of These As You Want...\n"
                              "\t/R#  Enable Rubble  Generation\n"
                              "\t/I#  Enable Isotope Generation\n"
                              "\t/W#  Enable Water   Generation\n"
                              "\t/S#  Seed # Gives The Same Map Every Time\n"
                              "EXAMPLE: TERVAN DUNE.CTY /G /R10 /I5\n"
                              "Will modify DUNE.CTY so that it is all ground with\n"
                              "a 9 percent chance of each square being dispersed rubble\n"
                              "and 4 percent chance of any square being radioactive.\n";

std::string progressText(bool onTerminal) {
    std::string text;
    // Positions are even, so the second test picks multiples of 202. That makes 240 multiples of
    // 100 and 118 of 202, less the 2 that are both: 356 lines.
    for (int pos = 3248; onTerminal && pos < 27248; pos += 2) {
        if (pos % 100 == 0 || pos % 101 == 0) {
            const std::string number = std::to_string(pos);
            // Right-aligned in five places, as in " 3300"; no position has more than five digits,
            // so the subtraction cannot go below zero.
            text += "Position : " + std::string(5 - number.size(), ' ') + number + "\r";
        }
    }
    return text + "\nFinal Position : 27248\n";
}
