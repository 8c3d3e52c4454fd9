// The terminal backend seen from outside: the probe program in a
// pseudo-terminal, its screen read back through a terminal emulator.
#include "pty_session.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {

using e2e::PtySession;

// The probe with its test card drawn.
struct Probe {
    explicit Probe(const e2e::SessionOptions& options = {}) : run(PROBE_PATH, options) {
        EXPECT_TRUE(run.waitForText("ABCDEFGHIJKLMNOP")) << run.screenText();
        run.waitQuiet(); // the rest of the first frame
    }
    PtySession run;
};

// The echo area, rows 14 on, as one line.
std::string echoed(const PtySession& run) {
    std::string text;
    for (int row = 14; row <= 23; ++row)
        for (int col = 1; col <= 80; ++col)
            text += run.cell(col, row).glyph;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool waitForEcho(PtySession& run, const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        if (echoed(run) == expected)
            return true;
        run.waitQuiet(std::chrono::milliseconds(20), std::chrono::milliseconds(100));
    }
    return false;
}

void expectModesRestored(const PtySession& run) {
    const termios before = run.initialModes(), after = run.modes();
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_FALSE(run.alternateScreen());
    EXPECT_EQ(run.mouseMode(), 0);
    EXPECT_TRUE(run.cursorVisible());
}

TEST(TerminalScreen, ShowsEveryCodePage437GlyphAndColour) {
    Probe probe;
    const PtySession& run = probe.run;
    // A full block is a blank in its colour, which a font cannot leave a
    // seam in.
    constexpr int fullBlock = 0xDB;
    for (int byte = 0; byte < 256; ++byte) {
        const e2e::Cell cell = run.cell(1 + byte % 32, 1 + byte / 32);
        EXPECT_EQ(cell.cp437, byte == 0 || byte == fullBlock ? ' ' : byte) << "byte " << byte;
        EXPECT_EQ(cell.bg, byte == fullBlock ? 7 : 0) << "byte " << byte;
        if (byte != fullBlock) {
            EXPECT_EQ(cell.fg, 7) << "byte " << byte;
        }
    }
    // Glyphs the program relies on, as Unicode characters.
    const std::pair<int, const char*> glyphs[] = {
        {0x01, "☺"}, {0x18, "↑"}, {0x19, "↓"}, {0x1A, "→"}, {0x7F, "⌂"}, {0x81, "ü"}, {0xB0, "░"},
        {0xB3, "│"}, {0xC9, "╔"}, {0xCD, "═"}, {0xE1, "ß"}, {0xF8, "°"}, {0xFE, "■"},
    };
    for (const auto& [byte, glyph] : glyphs)
        EXPECT_EQ(run.cell(1 + byte % 32, 1 + byte / 32).glyph, glyph) << "byte " << byte;

    for (int fg = 0; fg < 16; ++fg) {
        EXPECT_EQ(run.cell(1 + fg, 10).fg, fg);
        EXPECT_EQ(run.cell(1 + fg, 10).bg, 0);
    }
    for (int bg = 0; bg < 8; ++bg) {
        EXPECT_EQ(run.cell(1 + bg, 11).bg, bg);
        EXPECT_EQ(run.cell(1 + bg, 11).fg, 15);
    }
    EXPECT_TRUE(run.cell(1, 12).blink);
    EXPECT_EQ(run.cell(1, 12).fg, 14);
    EXPECT_EQ(run.cell(1, 12).bg, 0);
    EXPECT_FALSE(run.cell(2, 12).blink);
    // The last cell is drawn without scrolling the screen.
    EXPECT_EQ(run.cell(80, 25).glyph, "Z");
    EXPECT_EQ(run.cell(80, 25).bg, 4);
    EXPECT_EQ(run.cell(1, 1).glyph, " ");
    EXPECT_EQ(run.cell(2, 1).glyph, "☺");
    EXPECT_TRUE(run.alternateScreen());
}

TEST(TerminalScreen, EightColourTerminalShowsBrightForegroundsAsBold) {
    Probe probe({.environment = {{"TERM", "xterm"}}});
    for (int fg = 0; fg < 16; ++fg) {
        const e2e::Cell cell = probe.run.cell(1 + fg, 10);
        EXPECT_EQ(cell.fg, fg & 7) << "colour " << fg;
        EXPECT_EQ(cell.bg, 0) << "colour " << fg;
        EXPECT_EQ(cell.bold, fg >= 8) << "colour " << fg;
    }
    for (int bg = 0; bg < 8; ++bg)
        EXPECT_EQ(probe.run.cell(1 + bg, 11).bg, bg);
}

TEST(TerminalScreen, PlainAsciiOutsideUtf8Locales) {
    Probe probe({.environment = {{"LC_ALL", "C"}}});
    const std::pair<int, const char*> glyphs[] = {
        {0x18, "^"}, {0x19, "v"}, {0x41, "A"}, {0xB0, "#"}, {0xC9, "+"}, {0xCD, "="}, {0x82, "e"},
    };
    for (const auto& [byte, glyph] : glyphs)
        EXPECT_EQ(probe.run.cell(1 + byte % 32, 1 + byte / 32).glyph, glyph) << "byte " << byte;
}

// Typed bytes beyond ASCII are decoded as UTF-8 only in a UTF-8 locale;
// elsewhere each byte is taken as it comes.
TEST(TerminalKeys, BytesAsTheyComeOutsideUtf8Locales) {
    Probe probe({.environment = {{"LC_ALL", "C"}}});
    probe.run.send("\x82\xe9\xc3\xa9");
    EXPECT_TRUE(waitForEcho(probe.run, "130 233 195 169")) << echoed(probe.run);
}

TEST(TerminalScreen, HidesAndPlacesTheCursor) {
    Probe probe;
    EXPECT_FALSE(probe.run.cursorVisible());
    probe.run.send("c");
    ASSERT_TRUE(waitForEcho(probe.run, "99"));
    probe.run.waitQuiet();
    EXPECT_TRUE(probe.run.cursorVisible());
    EXPECT_EQ(probe.run.cursorCol(), 5);
    EXPECT_EQ(probe.run.cursorRow(), 22);
}

// A typed character echoes as its code page 437 code, a control key as ^
// and its code, an extended key as 0 and its scan code.
TEST(TerminalKeys, ArriveAsKeysOfTheirKind) {
    const std::pair<std::string, std::string> keys[] = {
        {"\x1b[A", "0 72"},
        {"\x1bOA", "0 72"},
        {"\x1b[B", "0 80"},
        {"\x1b[D", "0 75"},
        {"\x1b[C", "0 77"},
        {"\x1b[H", "0 71"},
        {"\x1bOH", "0 71"},
        {"\x1b[1~", "0 71"},
        {"\x1b[F", "0 79"},
        {"\x1b[4~", "0 79"},
        {"\x1b[5~", "0 73"},
        {"\x1b[6~", "0 81"},
        {"\x1b[2~", "0 82"},
        {"\x1b[3~", "0 83"},
        {"\x1bOP", "0 59"},
        {"\x1b[11~", "0 59"},
        {"\x1bOQ", "0 60"},
        {"\x1bOR", "0 61"},
        {"\x1bOS", "0 62"},
        {"\x1b[15~", "0 63"},
        {"\x1b[17~", "0 64"},
        {"\x1b[18~", "0 65"},
        {"\x1b[19~", "0 66"},
        {"\x1b[20~", "0 67"},
        {"\x1b[21~", "0 68"},
        {"\x1b[1;5A", "0 72"},
        {"\r", "^13"},
        {"\x7f", "^8"},
        {"\x18", "^24"},
        {"\x13", "^19"},
        {"\x11", "^17"},
        {"é", "130"},
        {"░", "176"},
        {"x", "120"},
        {"\x1bx", "^27 120"},
        {"\x1b\x1b", "^27 ^27"},
        {"\xc3x", "120"},
        {"\x1b[99~", ""},
        {"€", ""},
        // Characters whose code page 437 byte is a control code or an
        // extended key's code stay characters.
        {"←", "27"},
        {"♪", "13"},
        {"◘", "8"},
        {"á", "160"},
        {"ƒ", "159"},
    };
    Probe probe;
    std::string expected;
    for (const auto& [bytes, codes] : keys) {
        if (!codes.empty())
            expected += (expected.empty() ? "" : " ") + codes;
        probe.run.send(bytes);
        // A key that gives nothing is checked by the next one.
        if (!codes.empty()) {
            EXPECT_TRUE(waitForEcho(probe.run, expected)) << "after key giving " << codes;
        }
    }
    probe.run.send("z");
    EXPECT_TRUE(waitForEcho(probe.run, expected + " 122"));
}

TEST(TerminalScreen, BellRingsAndDrawsNothing) {
    Probe probe;
    auto card = [&probe] {
        std::string rows;
        for (int row = 1; row <= 13; ++row)
            rows += probe.run.rowText(row) + "\n";
        return rows;
    };
    const std::string before = card();
    probe.run.send("b");
    ASSERT_TRUE(waitForEcho(probe.run, "98"));
    probe.run.waitQuiet();
    EXPECT_EQ(probe.run.bells(), 1);
    EXPECT_EQ(card(), before);
}

TEST(TerminalKeys, LoneEscapeArrivesAtOnce) {
    Probe probe;
    const auto sent = std::chrono::steady_clock::now();
    probe.run.send(e2e::keys::escape);
    ASSERT_TRUE(waitForEcho(probe.run, "^27"));
    // Far below the curses default of a second.
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(500));
}

TEST(TerminalMouse, WheelAndVerticalMotionCount) {
    Probe probe({.arguments = {"poll"}});
    PtySession& run = probe.run;
    ASSERT_TRUE(waitForEcho(run, "mouse"));
    EXPECT_EQ(run.mouseMode(), 3); // any motion
    run.send(e2e::wheelDown(10, 5));
    ASSERT_TRUE(waitForEcho(run, "mouse m1"));
    run.send(e2e::wheelUp(10, 5));
    ASSERT_TRUE(waitForEcho(run, "mouse m1 m-1"));
    run.send(e2e::mouseMove(10, 5)); // the first position counts nothing
    run.send(e2e::mouseMove(30, 5)); // sideways counts nothing
    run.send(e2e::mouseMove(30, 8));
    ASSERT_TRUE(waitForEcho(run, "mouse m1 m-1 m3"));
    run.send(e2e::mouseMove(30, 6));
    run.send("x");
    ASSERT_TRUE(waitForEcho(run, "mouse m1 m-1 m3 m-2 120"));
    // A terminal without SGR reports sends the legacy ones: CSI M and the
    // button, column and row, each + 32 (here the wheel down, then the
    // pointer at column 39, row 6 and row 10).
    run.send("\x1b[Ma*&\x1b[M#G&");
    ASSERT_TRUE(waitForEcho(run, "mouse m1 m-1 m3 m-2 120 m1")) << echoed(run);
    run.send("\x1b[M#G*");
    ASSERT_TRUE(waitForEcho(run, "mouse m1 m-1 m3 m-2 120 m1 m4")) << echoed(run);
    run.send("q");
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.mouseMode(), 0);
    EXPECT_NE(run.output().find("\x1b[?1003l"), std::string::npos);
}

// Reports with numbers past any screen, or outside the 80 x 25 screen, count
// no motion; the pointer is tracked from the next good report.
TEST(TerminalMouse, ReportsWithHugeNumbersOrOutsideTheScreenAreDropped) {
    Probe probe({.arguments = {"poll"}});
    PtySession& run = probe.run;
    ASSERT_TRUE(waitForEcho(run, "mouse"));
    for (const char* report :
         {"\x1b[<35;1;-2000000000M", "\x1b[<35;1;2000000000M", "\x1b[<35;1;4294967298M",
          "\x1b[<35;1;99999999999999999999M", "\x1b[<35;1;0M", "\x1b[<35;81;5M", "\x1b[<35;1;26M",
          "\x1b[<65;1;90M", "\x1b[<35;1;+5M"})
        run.send(report);
    run.send("x");
    ASSERT_TRUE(waitForEcho(run, "mouse 120"));
    run.send(e2e::mouseMove(1, 5));
    run.send(e2e::mouseMove(1, 25));
    EXPECT_TRUE(waitForEcho(run, "mouse 120 m20"));
}

// docview reads ahead of what it takes only a little: the rest of a flood
// waits in the terminal, which pushes back on whoever sends it.
TEST(TerminalKeys, TypedAheadKeysWaitInTheTerminal) {
    Probe probe;
    probe.run.send("p");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    probe.run.send(std::string(3000, 'x'));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (probe.run.unreadInputCount() == 3000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the probe asks on
    const int readAhead = 3000 - probe.run.unreadInputCount();
    EXPECT_LE(readAhead, 512); // the queue's bound and one read
    EXPECT_GT(readAhead, 0);
}

// ESCDELAY (milliseconds, 10 to 1000) is how long a lone Esc waits for the
// rest of a key, as in curses programs: an arrow key split by 60 ms is two
// keys by default and one with ESCDELAY=200.
TEST(TerminalKeys, EscapeDelayComesFromTheEnvironment) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "^27 91 65"}, {"200", "0 72"}, {"junk", "^27 91 65"}, {"5", "^27 91 65"}};
    for (const auto& [delay, codes] : cases) {
        Probe probe({.environment = {{"ESCDELAY", delay}}});
        probe.run.send(e2e::keys::escape);
        probe.run.waitQuiet(std::chrono::milliseconds(60), std::chrono::milliseconds(60));
        probe.run.send("[A");
        EXPECT_TRUE(waitForEcho(probe.run, codes)) << "ESCDELAY=" << delay << "\n"
                                                   << echoed(probe.run);
    }
    // Far above the longest is the longest: a second, not a minute.
    Probe probe({.environment = {{"ESCDELAY", "60000"}}});
    probe.run.send(e2e::keys::escape);
    probe.run.waitQuiet(std::chrono::milliseconds(400), std::chrono::milliseconds(400));
    EXPECT_EQ(echoed(probe.run), "") << "still waiting after 400 ms";
    EXPECT_TRUE(waitForEcho(probe.run, "^27"));
}

TEST(TerminalEnd, RestoresTheTerminalAndKeepsTheLastRows) {
    Probe probe;
    PtySession& run = probe.run;
    run.send("e");
    run.waitQuiet(std::chrono::milliseconds(50));
    run.send(e2e::keys::up); // typed while the program waits, never read
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 0);
    expectModesRestored(run);
    EXPECT_EQ(run.unreadInput(), "");
    // Rows 1 to 3 of the last screen on the normal screen, in their colours.
    EXPECT_EQ(run.rowText(1), "Bye now");
    EXPECT_EQ(run.rowText(2), "");
    EXPECT_EQ(run.rowText(3), "end");
    EXPECT_EQ(run.rowText(4), "");
    EXPECT_EQ(run.cell(1, 1).fg, 14);
    EXPECT_EQ(run.cell(5, 1).fg, 15);
    EXPECT_EQ(run.cell(5, 1).bg, 1);
    EXPECT_EQ(run.cursorRow(), 4);
    EXPECT_EQ(run.cursorCol(), 1);
}

TEST(TerminalEnd, FatalMessageStaysOnTheNormalScreen) {
    Probe probe;
    probe.run.send("f");
    ASSERT_TRUE(probe.run.waitForExit());
    EXPECT_EQ(probe.run.exitStatus(), 255);
    expectModesRestored(probe.run);
    EXPECT_EQ(probe.run.rowText(1), "Probe failed on purpose");
    EXPECT_EQ(probe.run.rowText(2), "");
}

// Every signal from outside whose default ends a process, typed or sent.
TEST(TerminalEnd, SignalsEndTheRunBySameSignalWithTheTerminalRestored) {
    const std::pair<int, std::string> cases[] = {
        {SIGTERM, ""},   {SIGHUP, ""},    {SIGINT, std::string(e2e::keys::ctrlC)},
        {SIGQUIT, ""},   {SIGUSR1, ""},   {SIGUSR2, ""},
        {SIGALRM, ""},   {SIGVTALRM, ""}, {SIGPROF, ""},
        {SIGXCPU, ""},   {SIGIO, ""},     {SIGPWR, ""},
        {SIGSTKFLT, ""}, {SIGRTMIN, ""},  {SIGRTMAX, ""},
    };
    for (const auto& [signalNumber, typed] : cases) {
        Probe probe;
        if (typed.empty())
            probe.run.signal(signalNumber);
        else
            probe.run.send(typed);
        ASSERT_TRUE(probe.run.waitForExit()) << "signal " << signalNumber;
        EXPECT_EQ(probe.run.terminatingSignal(), signalNumber);
        expectModesRestored(probe.run);
    }
}

// SIGPIPE and SIGXFSZ are ignored: the write that met them fails instead.
// A terminal that takes no output (a stalled link, a stopped tmux client)
// holds docview's frames, not its signals: the run ends by the signal at
// once, with the terminal's modes restored. A terminal that takes output
// again within the restore's short while gets the screen restored too.
TEST(TerminalEnd, SignalsEndTheRunWhileTheTerminalTakesNoOutput) {
    const struct {
        int signalNumber;
        bool typed;
        bool terminalResumes;
    } cases[] = {{SIGTERM, false, false}, {SIGINT, true, false}, {SIGTERM, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.signalNumber) + (c.terminalResumes ? " resuming" : ""));
        Probe probe;
        PtySession& run = probe.run;
        // Every resize is a new screen: far more than the terminal holds.
        for (int i = 0; i < 80; ++i) {
            run.resize(i % 2 == 0 ? 81 : 80, 25);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto sent = std::chrono::steady_clock::now();
        if (c.typed)
            run.send(e2e::keys::ctrlC);
        else
            run.signal(c.signalNumber);
        if (c.terminalResumes) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ASSERT_TRUE(run.waitForExit());
        } else {
            ASSERT_TRUE(run.waitForExitUnread(std::chrono::seconds(2)));
            EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(1000));
            run.waitQuiet(); // what the terminal held
        }
        EXPECT_EQ(run.terminatingSignal(), c.signalNumber);
        const termios before = run.initialModes(), after = run.modes();
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        if (c.terminalResumes)
            expectModesRestored(run);
    }
}

TEST(TerminalEnd, BrokenPipeAndFileSizeSignalsAreIgnored) {
    for (int signalNumber : {SIGPIPE, SIGXFSZ}) {
        Probe probe;
        probe.run.signal(signalNumber);
        probe.run.send("x");
        EXPECT_TRUE(waitForEcho(probe.run, "120")) << "signal " << signalNumber;
        EXPECT_FALSE(probe.run.exited()) << "signal " << signalNumber;
    }
}

// Stopped from outside, the program cannot hand the terminal back first; the
// shell sets its own modes meanwhile. On SIGCONT it takes its modes again and
// draws the whole screen.
TEST(TerminalSuspend, StopFromOutsideThenContinueRetakesTheTerminal) {
    Probe probe({.arguments = {"poll"}});
    PtySession& run = probe.run;
    const termios taken = run.modes();
    run.signal(SIGSTOP);
    run.setModes(run.initialModes());
    const size_t before = run.output().size();
    run.signal(SIGCONT);
    run.waitQuiet();
    const termios now = run.modes();
    EXPECT_EQ(now.c_lflag, taken.c_lflag);
    EXPECT_EQ(now.c_iflag, taken.c_iflag);
    const std::string after = run.output().substr(before);
    EXPECT_NE(after.find("\x1b[H\x1b[2J"), std::string::npos) << "the screen cleared";
    EXPECT_NE(after.find("ABCDEFGHIJKLMNOP"), std::string::npos) << "and drawn whole";
    EXPECT_NE(after.find("\x1b[?1003h"), std::string::npos) << "mouse reports on again";
    run.send("x"); // one key, read at once: no line discipline in between
    EXPECT_TRUE(waitForEcho(run, "mouse 120"));
}

// The harness runs the program as a session of its own, where the system
// does not stop it on Ctrl-Z; what can be seen is the terminal handed back
// and taken again with the whole screen drawn anew.
TEST(TerminalSuspend, CtrlZHandsTheTerminalBackAndRepaintsOnResume) {
    Probe probe({.arguments = {"poll"}});
    PtySession& run = probe.run;
    const size_t before = run.output().size();
    run.send(e2e::keys::ctrlZ);
    run.waitQuiet();
    const std::string after = run.output().substr(before);
    const size_t left = after.find("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    EXPECT_LT(after.find("\x1b[?1003l"), left); // mouse reports off first
    EXPECT_NE(after.find("\x1b[?1049h", left), std::string::npos);
    EXPECT_NE(after.find("\x1b[?1003h", left), std::string::npos); // and on again
    EXPECT_TRUE(run.alternateScreen());
    EXPECT_EQ(run.cell(16, 10).glyph, "P");
    EXPECT_EQ(run.cell(16, 10).fg, 15);
    EXPECT_EQ(run.cell(2, 1).glyph, "☺");
    EXPECT_FALSE(run.exited());
}

TEST(TerminalStart, RefusesWithoutATerminalAndLeavesItUntouched) {
    const e2e::PlainRun plain = e2e::runWithoutTerminal(PROBE_PATH);
    EXPECT_EQ(plain.exitStatus, 255);
    EXPECT_EQ(plain.standardOutput, "");
    EXPECT_EQ(plain.standardError, "docview: standard output must be a terminal\n");

    // Standard input not a terminal, in a session with no terminal of its
    // own to take keys from instead.
    const e2e::SessionOptions noKeys = {
        .arguments = {"-w", "/bin/sh", "-c", "exec \"$0\" </dev/null", PROBE_PATH}};
    const struct {
        std::string program;
        e2e::SessionOptions options;
        std::string message;
    } cases[] = {
        {PROBE_PATH, {.standardOutputToPipe = true}, "standard output must be a terminal"},
        {PROBE_PATH,
         {.environment = {{"TERM", "no-such-terminal"}}},
         "unknown terminal type \"no-such-terminal\""},
        {PROBE_PATH,
         {.environment = {{"TERM", ""}}},
         "TERM is not set, so the terminal type is unknown"},
        {"/usr/bin/setsid", noKeys, "there is no terminal to read keys from"},
    };
    for (const auto& [program, options, message] : cases) {
        PtySession run(program, options);
        ASSERT_TRUE(run.waitForExit());
        EXPECT_EQ(run.exitStatus(), 255);
        // Only the message came to the terminal: no modes, no screen switch.
        EXPECT_EQ(run.output(), "docview: " + message + "\r\n");
        EXPECT_EQ(run.standardOutput(), "");
        EXPECT_EQ(run.modes().c_lflag, run.initialModes().c_lflag);
        EXPECT_EQ(run.modes().c_iflag, run.initialModes().c_iflag);
    }
}

TEST(TerminalResize, ShowsANoticeWhenTooSmallAndTheScreenAgainAfter) {
    Probe probe;
    PtySession& run = probe.run;
    run.resize(60, 20);
    ASSERT_TRUE(run.waitForText("Please make the terminal at least 80 x 24.")) << run.screenText();
    run.resize(100, 30);
    ASSERT_TRUE(run.waitForText("ABCDEFGHIJKLMNOP")) << run.screenText();
    run.waitQuiet();
    // The screen stands centred: ten columns of margin either side.
    EXPECT_EQ(run.cell(11, 10).glyph, "A");
    EXPECT_EQ(run.cell(26, 10).fg, 15);
    EXPECT_EQ(run.cell(11, 2).glyph, " ");
    EXPECT_EQ(run.cell(12, 2).glyph, "!");
    EXPECT_EQ(run.rowText(1).find("Please"), std::string::npos);
    for (const int col : {1, 10, 91, 100}) {
        EXPECT_EQ(run.cell(col, 10).glyph, " ") << "column " << col;
        EXPECT_EQ(run.cell(col, 10).bg, -1) << "column " << col;
    }
}

} // namespace
