// What a terminal may send that is no key: typed characters whose code page
// 437 byte is a key's code on the PC (á is F2's 160, ← Esc's 27), control
// strings, overlong sequences, legacy mouse reports. None acts in the viewer
// or the search field.
#include "harness/fixture_viewer.hpp"
#include "harness/pty_session.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The characters typed, in groups of `size`, as code page 437 bytes: every
// one but NUL, or only those beyond printable ASCII (whose letters, digits
// and signs include the viewer's keys).
std::vector<std::vector<uint8_t>> characterGroups(size_t size, bool withAscii) {
    std::vector<std::vector<uint8_t>> groups(1);
    for (int byte = 1; byte < 256; ++byte) {
        if (!withAscii && byte >= 0x20 && byte < 0x7F)
            continue;
        if (groups.back().size() == size)
            groups.emplace_back();
        groups.back().push_back(static_cast<uint8_t>(byte));
    }
    return groups;
}

std::string typed(const std::vector<uint8_t>& group) {
    std::string utf8;
    for (uint8_t byte : group)
        utf8 += cp437::utf8(cp437::toUnicode(byte));
    return utf8;
}

struct Viewer {
    explicit Viewer(const ScratchDir& dir)
        : run(e2e::fixtureViewer(),
              {.environment = {{"DOCVIEW_PRINTER", (dir.path / "printed").string()}},
               .workingDirectory = dir.path.string()}) {
        started = run.waitForText("Use our own viewer");
        run.send(e2e::keys::enter);
        started = started && run.waitForText("% Read") && run.waitQuiet();
    }
    e2e::PtySession run;
    bool started = false;
};

// Every code page 437 character beyond printable ASCII, typed as its UTF-8
// form, from a page in the middle, so that every scrolling key would show.
TEST(TypedCharacters, NoneIsAKeyInTheViewer) {
    ScratchDir dir;
    Viewer v(dir);
    ASSERT_TRUE(v.started) << v.run.screenText();
    v.run.send(e2e::keys::pageDown);
    v.run.waitQuiet();
    const std::vector<std::string> before = v.run.shownCells();
    for (const std::vector<uint8_t>& group : characterGroups(8, false)) {
        v.run.send(typed(group));
        v.run.waitQuiet();
        ASSERT_TRUE(v.run.shownCells() == before) << "after " << typed(group) << "\n"
                                                  << v.run.screenText();
    }
    EXPECT_FALSE(v.run.exited());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "printed")) << "nothing printed";
}

// Printable ASCII and the characters above 127 go into the field; those with
// a control code's byte (☺ ♪ ← ...) and ⌂ are not taken. None ends the editing, moves the cursor
// or takes text away.
TEST(TypedCharacters, AreTextOrNothingInTheSearchField) {
    ScratchDir dir;
    Viewer v(dir);
    ASSERT_TRUE(v.started) << v.run.screenText();
    for (const std::vector<uint8_t>& group : characterGroups(16, true)) {
        v.run.send(e2e::keys::f1);
        ASSERT_TRUE(v.run.waitForText("Enter text string to search for:")) << v.run.screenText();
        v.run.send("x" + typed(group));
        v.run.waitQuiet();
        int fieldRow = 0;
        for (int row = 1; row <= 25; ++row)
            if (v.run.rowText(row).find("Enter text string to search for:") != std::string::npos)
                fieldRow = row + 1;
        ASSERT_NE(fieldRow, 0) << "the dialog is open after " << typed(group) << "\n"
                               << v.run.screenText();
        std::vector<int> expected = {'x'};
        for (uint8_t byte : group)
            if ((byte >= 0x20 && byte < 0x7F) || byte >= 0x80)
                expected.push_back(byte);
        const int fieldCol = 25, fieldForeground = 14;
        std::vector<int> field;
        for (int col = fieldCol; col < fieldCol + static_cast<int>(expected.size()); ++col) {
            const e2e::Cell cell = v.run.cell(col, fieldRow);
            // A full block may be drawn as a blank in the block's colour.
            const bool fullBlock = cell.cp437 == ' ' && cell.bg == fieldForeground;
            field.push_back(fullBlock ? 0xDB : cell.cp437);
        }
        EXPECT_EQ(field, expected) << typed(group) << "\n" << v.run.screenText();
        EXPECT_EQ(v.run.cell(fieldCol + static_cast<int>(expected.size()), fieldRow).cp437, 0xB0)
            << "the fill follows the text";
        EXPECT_EQ(v.run.cursorCol(), fieldCol + static_cast<int>(expected.size()));
        v.run.send(e2e::keys::escape);
        v.run.waitQuiet();
    }
    EXPECT_FALSE(v.run.exited());
}

// Each stream holds keys that would leave, print or scroll if its bytes were
// taken as keys: the whole of it is dropped.
TEST(StrayInput, ControlStringsLongSequencesAndLegacyReportsAreNoKeys) {
    const std::string streams[] = {
        "\x1b[" + std::string(40, '1') + "q",   // longer than any key
        "\x1b[" + std::string(3000, ';') + "q", // and much longer
        "\x1b]0;q\rGb\x07",                     // OSC, ended by BEL
        "\x1b]11;rgb:0/0/0\x1b\\",              // OSC, ended by ST
        "\x1bPq\r\x1b\x1b\\",                   // DCS with an Esc inside
        "\x1b_q\x1b\\\x1b^q\x1b\\\x1bXq\x1b\\", // APC, PM, SOS
        "\x1b[M G%\x1b[M b%",                   // legacy reports at columns 39 and 66
        std::string("\0<\0\r", 4),              // NUL before keys
    };
    ScratchDir dir;
    Viewer v(dir);
    ASSERT_TRUE(v.started) << v.run.screenText();
    v.run.send(e2e::keys::pageDown);
    v.run.waitQuiet();
    const std::vector<std::string> before = v.run.shownCells();
    for (size_t i = 0; i < std::size(streams); ++i) {
        v.run.send(streams[i]);
        v.run.waitQuiet();
        ASSERT_TRUE(v.run.shownCells() == before) << "after stream " << i << "\n"
                                                  << v.run.screenText();
    }
    EXPECT_FALSE(v.run.exited());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "printed")) << "nothing printed";
}

} // namespace
