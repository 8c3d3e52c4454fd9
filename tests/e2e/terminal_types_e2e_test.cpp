// docview on other terminal types and outside UTF-8: the screen stays
// readable (glyph stand-ins, bright colours as the terminal can show them)
// and the keys that terminal type sends still work.
#include "harness/fixture_viewer.hpp"
#include "harness/pty_session.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

struct TerminalType {
    const char* term;
    const char* locale;
    // Sequences this terminal type sends for the keys, as its terminfo
    // entry names them.
    const char* pageDown;
    const char* end;
    const char* home;
    const char* f1;
    // How the status bar's vertical line after "ESC" shows.
    const char* bar;
    // Whether bright colours come as bold over the eight base colours.
    bool eightColours;
};

const TerminalType terminalTypes[] = {
    {"xterm", "C.UTF-8", "\x1b[6~", "\x1bOF", "\x1bOH", "\x1bOP", "│", true},
    {"screen-256color", "C.UTF-8", "\x1b[6~", "\x1b[4~", "\x1b[1~", "\x1bOP", "│", false},
    {"linux", "C.UTF-8", "\x1b[6~", "\x1b[4~", "\x1b[1~", "\x1b[[A", "│", true},
    {"xterm-256color", "C", "\x1b[6~", "\x1bOF", "\x1bOH", "\x1bOP", "|", false},
};

void PrintTo(const TerminalType& type, std::ostream* out) {
    *out << "TERM=" << type.term << " LC_ALL=" << type.locale;
}

class TerminalTypes : public testing::TestWithParam<TerminalType> {};

// The pane's yellow on blue, as this terminal type can show it.
void expectPaneColours(const e2e::Cell& cell, bool eightColours) {
    EXPECT_EQ(cell.bg, 1);
    if (eightColours) {
        EXPECT_EQ(cell.fg, 6);
        EXPECT_TRUE(cell.bold);
    } else {
        EXPECT_EQ(cell.fg, 14);
    }
}

TEST_P(TerminalTypes, ScreenStaysReadableAndKeysWork) {
    const TerminalType& type = GetParam();
    const ScratchDir dir;
    e2e::PtySession run(e2e::fixtureViewer(),
                        {.environment = {{"TERM", type.term}, {"LC_ALL", type.locale}},
                         .workingDirectory = dir.path.string()});
    ASSERT_TRUE(run.waitForText("Use our own viewer")) << run.screenText();
    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForText("% Read")) << run.screenText();
    run.waitQuiet();

    const std::string status = run.rowText(2);
    EXPECT_EQ(status.substr(0, 9), " Quit ESC") << status;
    EXPECT_NE(status.find(std::string("ESC") + type.bar + "Search"), std::string::npos) << status;
    EXPECT_NE(status.find("% Read   9"), std::string::npos) << status;
    EXPECT_EQ(run.cell(7, 2).fg, 4); // "ESC" in red on light grey
    EXPECT_EQ(run.cell(7, 2).bg, 7);
    expectPaneColours(run.cell(3, 17), type.eightColours);

    run.send(type.pageDown);
    ASSERT_TRUE(run.waitForText("% Read  18")) << run.screenText();
    run.send(type.end);
    ASSERT_TRUE(run.waitForText("% Read 100")) << run.screenText();
    run.send(type.home);
    ASSERT_TRUE(run.waitForText("% Read   9")) << run.screenText();
    run.send(type.f1);
    ASSERT_TRUE(run.waitForText("Enter text string to search for:")) << run.screenText();
    run.send(e2e::keys::escape);
    ASSERT_TRUE(run.waitForText("Quit ESC")) << run.screenText();

    run.send(e2e::keys::escape); // leave the viewer
    run.waitQuiet();
    run.send("x"); // leave the closing screen
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Docview, TerminalTypes, testing::ValuesIn(terminalTypes),
                         [](const testing::TestParamInfo<TerminalType>& info) {
                             std::string name =
                                 std::string(info.param.term) + "_" + info.param.locale;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Terminals whose descriptions ask for padding after controls ($<5>) get
// the delay, never the padding's text, from the first frame to the line
// left on the normal screen.
class PaddedTerminals : public testing::TestWithParam<const char*> {};

TEST_P(PaddedTerminals, PaddingIsNeverWrittenAsText) {
    const ScratchDir dir;
    e2e::PtySession run(e2e::fixtureViewer(), {.environment = {{"TERM", GetParam()}},
                                               .workingDirectory = dir.path.string()});
    ASSERT_TRUE(run.waitForText("Use our own viewer")) << run.screenText();
    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForText("% Read   9")) << run.screenText();
    run.send(" ");
    ASSERT_TRUE(run.waitForText("% Read  18")) << run.screenText();
    run.send(e2e::keys::escape);
    run.waitQuiet();
    run.send("x");
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.output().find("$<"), std::string::npos);
    EXPECT_EQ(run.rowText(1).find("Thanks for choosing"), 0U) << run.screenText();
}

INSTANTIATE_TEST_SUITE_P(Docview, PaddedTerminals, testing::Values("vt100", "vt102"));

} // namespace
