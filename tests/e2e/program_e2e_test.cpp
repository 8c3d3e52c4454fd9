// The whole run of docview in a terminal, both ways, to the farewell line
// left on the normal screen.
#include "harness/fixture_viewer.hpp"
#include "harness/pty_session.hpp"
#include "read_to_end.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Line moves keep the cursor's place in the terminal's save slot while the
// status bar is drawn, a slot that libvterm also takes the way back from the
// alternate screen from: what is left on the normal screen is the same as
// after a run without them.
TEST(ProgramEndToEnd, WhatStaysOnTheNormalScreenStartsWhereTheCursorWas) {
    auto leftOnScreen = [](const std::vector<std::string_view>& keys) {
        e2e::PtySession run(DOCVIEW_PATH);
        EXPECT_TRUE(run.waitForText("Use our own viewer")) << run.screenText();
        pressAndSettle(run, e2e::keys::enter);
        for (const std::string_view key : keys)
            pressAndSettle(run, key);
        pressAndSettle(run, e2e::keys::escape);
        run.send("k");
        EXPECT_TRUE(run.waitForExit());
        return run.screenText();
    };
    const std::string plain = leftOnScreen({});
    const std::string moved = leftOnScreen({"j", "j", "j", "j", "k", "k", "k", "k"});
    EXPECT_NE(plain.find(farewell), std::string::npos) << plain;
    EXPECT_EQ(moved, plain);
}

// Of the locale, only the character type is read at start: the other
// categories are a file each that nothing in docview uses.
TEST(ProgramEndToEnd, ReadsOnlyTheLocalesCharacterType) {
    ScratchDir dir;
    e2e::PtySession run(DOCVIEW_PATH, {.workingDirectory = dir.path.string()});
    ASSERT_TRUE(run.waitForText("Use our own viewer")) << run.screenText();
    std::ifstream maps("/proc/" + std::to_string(run.pid()) + "/maps");
    std::set<std::string> categories;
    for (std::string line; std::getline(maps, line);) {
        const std::string file = line.substr(line.find_last_of('/') + 1);
        if (line.find('/') != std::string::npos && file.find("LC_") != std::string::npos)
            categories.insert(file);
    }
    EXPECT_EQ(categories, std::set<std::string>{"LC_CTYPE"});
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

// The options as GNU programs take them: the answer on standard output with
// status 0, an unknown option named on standard error with status 2.
TEST(ProgramEndToEnd, OptionsAnswerOnTheirStreamWithTheirStatus) {
    const std::string tryHelp = "Try 'docview --help' for more information.\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out, err;
    } cases[] = {
        {{"--version"}, 0, "docview 1.0\n", ""},
        {{"--vers"}, 0, "docview 1.0\n", ""},
        {{"--bogus"}, 2, "", "docview: unrecognized option '--bogus'\n" + tryHelp},
        {{"-x"}, 2, "", "docview: invalid option -- 'x'\n" + tryHelp},
        {{"--help=yes"}, 2, "", "docview: option '--help' doesn't allow an argument\n" + tryHelp},
        {{"words", "--bogus"}, 2, "", "docview: unrecognized option '--bogus'\n" + tryHelp},
    };
    for (const auto& c : cases) {
        const e2e::PlainRun run = e2e::runWithoutTerminal(DOCVIEW_PATH, {.arguments = c.arguments});
        EXPECT_EQ(run.exitStatus, c.status) << c.arguments.back();
        EXPECT_EQ(run.standardOutput, c.out) << c.arguments.back();
        EXPECT_EQ(run.standardError, c.err) << c.arguments.back();
    }

    for (const char* option : {"--help", "-h"}) {
        const e2e::PlainRun help = e2e::runWithoutTerminal(DOCVIEW_PATH, {.arguments = {option}});
        EXPECT_EQ(help.exitStatus, 0) << option;
        EXPECT_EQ(help.standardError, "") << option;
        for (const char* mention :
             {"Usage: docview", "80 x 24", "Not on a terminal", "PgUp, PgDn, b, Space",
              "Up, Down, j, k", "Home, End, g, G", "F1, /", "Esc, q", "Ctrl-X", "DOCVIEW_PRINTER",
              "ESCDELAY", "ASCII.DOX in the current directory"})
            EXPECT_NE(help.standardOutput.find(mention), std::string::npos) << option << mention;
    }

    // In a terminal as well, where the answer goes to a pipe of its own.
    e2e::PtySession run(DOCVIEW_PATH, {.arguments = {"--version"}, .standardOutputToPipe = true});
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(run.standardOutput(), "docview 1.0\n");
    EXPECT_EQ(run.output(), "") << "nothing on the terminal";
}

namespace {

// The shipped document as the export writes it: code page 437, CR LF.
std::string exportedDocument() {
    ScratchDir dir;
    e2e::PtySession run(DOCVIEW_PATH, {.workingDirectory = dir.path.string()});
    EXPECT_TRUE(run.waitForText("Create ASCII DoX")) << run.screenText();
    run.send(e2e::keys::down);
    run.send(e2e::keys::enter);
    EXPECT_TRUE(run.waitForText("[ Press any key to continue ]")) << run.screenText();
    pressAndSettle(run, " "); // then the closing screen's key
    run.send(" ");
    EXPECT_TRUE(run.waitForExit());
    std::ifstream file(dir.path / "ASCII.DOX", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// docview with standard output on this descriptor and no terminal: its exit
// status and what it wrote on standard error.
std::pair<int, std::string> runWritingTo(int output) {
    int err[2];
    if (pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        dup2(open("/dev/null", O_RDONLY), 0);
        dup2(output, 1);
        dup2(err[1], 2);
        execl(DOCVIEW_PATH, DOCVIEW_PATH, nullptr);
        _exit(127);
    }
    close(err[1]);
    const std::string standardError = readToEnd(err[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, standardError};
}

} // namespace

// An exception that nothing catches ends the program by SIGABRT, after a
// line on standard error that says what it was.
TEST(ProgramEndToEnd, UncaughtExceptionIsNamedOnStandardErrorThenAborts) {
    ScratchDir dir;
    const e2e::PlainRun run =
        e2e::runWithoutTerminal(UNCAUGHT_PROBE_PATH, {.workingDirectory = dir.path.string()});
    EXPECT_EQ(run.terminatingSignal, SIGABRT);
    EXPECT_EQ(run.standardError, "docview: ended by an exception: the probe's own failure\n");
}

// Not on a terminal, docview prints the document's text as man and less do:
// the export's lines, each character as the locale writes its glyph (in the
// C locale the nearest ASCII), LF line ends, no control bytes at all.
TEST(ProgramEndToEnd, NotOnATerminalItPrintsTheExportsTextInTheLocalesEncoding) {
    const std::string exported = exportedDocument();
    ASSERT_FALSE(exported.empty());
    for (const bool utf8 : {true, false}) {
        std::string expected;
        for (size_t at = 0; at < exported.size(); ++at) {
            const auto byte = static_cast<uint8_t>(exported[at]);
            if (exported.compare(at, 2, "\r\n") == 0) {
                expected += '\n';
                ++at;
            } else {
                expected += utf8 ? cp437::utf8(cp437::toUnicode(byte))
                                 : std::string(1, cp437::toAscii(byte));
            }
        }
        const std::string locale = utf8 ? "C.UTF-8" : "C";
        const e2e::PlainRun run =
            e2e::runWithoutTerminal(DOCVIEW_PATH, {.environment = {{"LC_ALL", locale}}});
        EXPECT_EQ(run.exitStatus, 0) << locale;
        EXPECT_EQ(run.standardError, "") << locale;
        EXPECT_TRUE(run.standardOutput == expected) << locale << ":\n" << run.standardOutput;
        EXPECT_EQ(std::count(run.standardOutput.begin(), run.standardOutput.end(), '\n'),
                  std::count(exported.begin(), exported.end(), '\n'))
            << locale << ": a line for each line";
        const auto control =
            std::find_if(run.standardOutput.begin(), run.standardOutput.end(), [utf8](char c) {
                const auto b = static_cast<uint8_t>(c);
                return (b < 0x20 && b != '\n') || b == 0x7F || (!utf8 && b >= 0x80);
            });
        EXPECT_TRUE(control == run.standardOutput.end())
            << locale << ": byte " << int(static_cast<uint8_t>(*control)) << " at "
            << control - run.standardOutput.begin();
    }
}

// A write that fails ends the run with status 1 and one line saying why on
// standard error, not with a signal or a success.
TEST(ProgramEndToEnd, PlainTextThatCannotBeWrittenFailsWithAMessage) {
    int closedPipe[2];
    ASSERT_EQ(pipe(closedPipe), 0);
    close(closedPipe[0]);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const std::pair<int, std::string> cases[] = {{full, "No space left on device"},
                                                 {closedPipe[1], "Broken pipe"}};
    for (const auto& [output, reason] : cases) {
        const auto [status, standardError] = runWritingTo(output);
        EXPECT_EQ(status, 1) << reason;
        EXPECT_EQ(standardError, "docview: the text could not be written: " + reason + "\n");
        close(output);
    }
}

// With standard input not a terminal (echo | docview), keys come from the
// controlling terminal, as in less.
TEST(ProgramEndToEnd, KeysComeFromTheTerminalWhenStandardInputIsNotOne) {
    e2e::PtySession run("/bin/sh", {.arguments = {"-c", "echo | exec \"$0\"", DOCVIEW_PATH}});
    ASSERT_TRUE(run.waitForText("Use our own viewer")) << run.screenText();
    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForText("% Read")) << run.screenText();
    pressAndSettle(run, e2e::keys::escape);
    run.send(" ");
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 0);
    expectFarewell(run);
}
