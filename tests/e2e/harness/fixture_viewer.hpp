// docview with a document of the tests' own: the built program with the
// fixture packed in by docpack, made once for each test binary. The tests of
// paging, percentages, printing and the export run it, so that they hold
// whatever document the program ships. Needs DOCPACK_PATH and DOCVIEW_PATH.
#pragma once

#include "platform/cp437.hpp"
#include "pty_session.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace e2e {

// 236 lines: eleven pages, the last full one from line 214, 9 % read on the
// first. The first line has box drawing, the others words to search for.
constexpr int fixtureLineCount = 236;

// The fixture's lines in code page 437, as the program holds them.
inline std::vector<std::string> fixtureLines() {
    std::vector<std::string> lines = {"\xDA\xC4\xC4 The fixture document \xC4\xC4\xBF"};
    for (int line = 2; line <= fixtureLineCount; ++line)
        lines.push_back("  Line " + std::to_string(line) +
                        " of the fixture: lanterns and barrels.");
    return lines;
}

// The path of the program; empty, with a failure, when docpack failed.
inline const std::string& fixtureViewer() {
    static const ScratchDir dir;
    static const std::string path = [] {
        const std::string document = (dir.path / "fixture.txt").string();
        std::ofstream text(document, std::ios::binary);
        for (const std::string& line : fixtureLines()) {
            for (const char byte : line)
                text << cp437::utf8(cp437::toUnicode(static_cast<uint8_t>(byte)));
            text << '\n';
        }
        text.close();
        std::string program = (dir.path / "docview").string();
        const PlainRun pack = runWithoutTerminal(
            DOCPACK_PATH, {.arguments = {"--into", DOCVIEW_PATH, document, "-o", program}});
        if (pack.exitStatus != 0) {
            ADD_FAILURE() << "docpack could not make the fixture viewer: " << pack.standardError;
            return std::string();
        }
        return program;
    }();
    return path;
}

} // namespace e2e
