// The whole run of docview in a terminal, both ways, to the farewell line
// left on the normal screen.
#include "harness/fixture_viewer.hpp"
#include "harness/pty_session.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string farewell = "Thanks for choosing QOR/Vantorell!";

// The farewell line in its colours on black, wherever the terminal left it.
void expectFarewell(const e2e::PtySession& run) {
    int row = 0;
    for (int r = 1; r <= 25 && row == 0; ++r)
        if (run.rowText(r) == farewell)
            row = r;
    ASSERT_NE(row, 0) << run.screenText();
    const struct {
        int from, to, fg;
    } colours[] = {{1, 20, 14}, {21, 21, 12}, {22, 22, 15}, {23, 23, 9}, {24, 24, 7}, {25, 34, 11}};
    for (const auto& span : colours)
        for (int col = span.from; col <= span.to; ++col) {
            const e2e::Cell cell = run.cell(col, row);
            EXPECT_EQ(cell.fg, span.fg) << "col " << col;
            // Black may come out as the terminal's own default background.
            EXPECT_TRUE(cell.bg == 0 || cell.bg == -1) << "col " << col << " bg " << cell.bg;
            EXPECT_FALSE(cell.blink) << "col " << col;
        }
}

void pressAndSettle(e2e::PtySession& run, std::string_view key) {
    run.send(key);
    run.waitQuiet();
}

} // namespace

TEST(ProgramEndToEnd, ViewerThenClosingScreenThenFarewell) {
    ScratchDir dir;
    e2e::PtySession run(DOCVIEW_PATH, {.workingDirectory = dir.path.string()});
    ASSERT_TRUE(run.waitForText("Use our own viewer")) << run.screenText();
    EXPECT_EQ(run.cell(28, 18).bg, 1) << "the bar starts on the viewer";

    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForText("% Read")) << run.screenText();
    pressAndSettle(run, e2e::keys::pageDown);
    pressAndSettle(run, e2e::keys::escape);
    EXPECT_FALSE(run.exited()) << "the closing screen waits for a key";
    EXPECT_EQ(run.rowText(2).find("% Read"), std::string::npos) << run.screenText();

    run.send("k");
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 0);
    expectFarewell(run);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "ASCII.DOX"));
}

TEST(ProgramEndToEnd, ExportThenClosingScreenThenFarewell) {
    ScratchDir dir;
    e2e::PtySession run(e2e::fixtureViewer(), {.workingDirectory = dir.path.string()});
    ASSERT_TRUE(run.waitForText("Create ASCII DoX")) << run.screenText();

    run.send(e2e::keys::down);
    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForText("[ Press any key to continue ]")) << run.screenText();
    EXPECT_EQ(run.rowText(1), "Creating ASCII DoX... All Done!");
    EXPECT_EQ(run.rowText(2), "ASCII.DOX Created in current directory.");
    std::string exported;
    for (const std::string& line : e2e::fixtureLines())
        exported += line + "\r\n";
    std::ifstream file(dir.path / "ASCII.DOX", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(file), {}) == exported)
        << "ASCII.DOX holds the document's lines in code page 437, each ended by CR LF";

    // An arrow key ends the export's wait and only that one.
    pressAndSettle(run, e2e::keys::up);
    EXPECT_FALSE(run.exited()) << "the closing screen waits for a key";
    EXPECT_EQ(run.rowText(4).find("Press any key"), std::string::npos) << run.screenText();

    run.send(" ");
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 0);
    expectFarewell(run);
}

TEST(ProgramEndToEnd, ExportThatCannotCreateItsFileEndsWithStatus255) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "ASCII.DOX");
    e2e::PtySession run(DOCVIEW_PATH, {.workingDirectory = dir.path.string()});
    ASSERT_TRUE(run.waitForText("Create ASCII DoX")) << run.screenText();

    run.send(e2e::keys::down);
    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 255);
    EXPECT_NE(run.screenText().find("ERROR: ASCII.DOX could not be created!"), std::string::npos)
        << run.screenText();
    EXPECT_EQ(run.screenText().find(farewell), std::string::npos);
}

// Under a file size limit below the document's size the export's write
// fails (SIGXFSZ is ignored): the fatal message, status 255, the terminal
// restored, and no file left behind.
TEST(ProgramEndToEnd, ExportPastTheFileSizeLimitEndsWithStatus255AndNoFile) {
    ScratchDir dir;
    // The fixture is larger than the limit of 4 blocks (2 or 4 KiB).
    e2e::PtySession run("/bin/sh",
                        {.arguments = {"-c", "ulimit -f 4 && exec \"$0\"", e2e::fixtureViewer()},
                         .workingDirectory = dir.path.string()});
    ASSERT_TRUE(run.waitForText("Create ASCII DoX")) << run.screenText();
    run.send(e2e::keys::down);
    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 255);
    EXPECT_EQ(run.rowText(1), "ERROR: ASCII.DOX could not be written!") << run.screenText();
    EXPECT_FALSE(run.alternateScreen());
    EXPECT_TRUE(run.cursorVisible());
    EXPECT_EQ(run.modes().c_lflag, run.initialModes().c_lflag);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// --help and --version answer on standard output and exit 0, with or
// without a terminal; other arguments are still ignored.
TEST(ProgramEndToEnd, HelpAndVersionAnswerOnStandardOutput) {
    const e2e::PlainRun version =
        e2e::runWithoutTerminal(DOCVIEW_PATH, {.arguments = {"--version"}});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.standardOutput, "docview 1.0\n");
    EXPECT_EQ(version.standardError, "");

    const e2e::PlainRun help = e2e::runWithoutTerminal(DOCVIEW_PATH, {.arguments = {"--help"}});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.standardError, "");
    for (const char* mention :
         {"Usage: docview", "PgUp, PgDn, b, Space", "Up, Down, j, k", "Home, End, g, G", "F1, /",
          "Esc, q", "Ctrl-X", "DOCVIEW_PRINTER", "ESCDELAY", "ASCII.DOX in the current directory"})
        EXPECT_NE(help.standardOutput.find(mention), std::string::npos) << mention;

    // In a terminal as well, where the answer goes to a pipe of its own.
    e2e::PtySession run(DOCVIEW_PATH, {.arguments = {"--version"}, .standardOutputToPipe = true});
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(run.standardOutput(), "docview 1.0\n");
    EXPECT_EQ(run.output(), "") << "nothing on the terminal";

    const e2e::PlainRun other = e2e::runWithoutTerminal(DOCVIEW_PATH, {.arguments = {"-h"}});
    EXPECT_EQ(other.exitStatus, 255) << "any other argument is ignored";
}
