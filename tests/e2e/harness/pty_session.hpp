// End-to-end test harness: runs a program in a pseudo-terminal and reads its
// screen back through libvterm, a real terminal emulator.
//
//   e2e::PtySession run(DOCVIEW_PATH);            // 80 x 25, TERM=xterm-256color
//   run.waitQuiet();                              // until output goes quiet
//   EXPECT_EQ(run.rowText(2).substr(0, 5), "Hello");
//   EXPECT_EQ(run.cell(1, 1).fg, 14);             // PC colour number
//   run.send(e2e::keys::pageDown);
//   run.send(e2e::keys::escape);
//   ASSERT_TRUE(run.waitForExit());
//   EXPECT_EQ(run.exitStatus(), 0);
//
// Columns and rows are 1-based, as on the PC screen. Every wait has a time
// limit, so a test never hangs; a session still running when it is destroyed
// is killed. A large frame can arrive in pieces: after waitForText, call
// waitQuiet before reading other cells of the same frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// ---- Keys as an xterm sends them --------------------------------------------

namespace keys {
constexpr std::string_view up = "\x1b[A", down = "\x1b[B", right = "\x1b[C", left = "\x1b[D";
constexpr std::string_view home = "\x1b[H", end = "\x1b[F";
constexpr std::string_view pageUp = "\x1b[5~", pageDown = "\x1b[6~";
constexpr std::string_view insert = "\x1b[2~", del = "\x1b[3~";
constexpr std::string_view f1 = "\x1bOP", f2 = "\x1bOQ", f3 = "\x1bOR", f4 = "\x1bOS";
constexpr std::string_view f5 = "\x1b[15~", f6 = "\x1b[17~", f7 = "\x1b[18~", f8 = "\x1b[19~";
constexpr std::string_view f9 = "\x1b[20~", f10 = "\x1b[21~";
constexpr std::string_view enter = "\r", backspace = "\x7f", escape = "\x1b", tab = "\t";
constexpr std::string_view ctrlC = "\x03", ctrlQ = "\x11", ctrlS = "\x13", ctrlX = "\x18";
constexpr std::string_view ctrlZ = "\x1a";
} // namespace keys

// SGR mouse reports (any-motion mode with ?1006): pointer moved to a cell,
// wheel turned up or down at a cell.
std::string mouseMove(int col, int row);
std::string wheelUp(int col, int row);
std::string wheelDown(int col, int row);

// ---- Screen cells ------------------------------------------------------------

struct Cell {
    std::string glyph; // UTF-8; " " for a cell nothing was written to
    int cp437 = 0;     // the code page 437 byte of the glyph, -1 if it has none
    int fg = -1;       // PC colour number 0-15; -1 the terminal's default, -2 any other colour
    int bg = -1;       // the same for the background
    bool blink = false;
    bool bold = false;
    bool reverse = false;
};

// Terminal colour index (0-15, ANSI order RGB) as a PC colour number (BGR).
int pcColourOfAnsi(int index);

// ---- Sessions ------------------------------------------------------------------

struct SessionOptions {
    std::vector<std::string> arguments{};
    // Set (or, with an empty value, remove) variables on top of this
    // process's environment, after TERM=xterm-256color and LC_ALL=C.UTF-8.
    std::vector<std::pair<std::string, std::string>> environment{};
    std::string workingDirectory{}; // empty: this process's
    int columns = 80;
    int rows = 25;
    // Standard output to a pipe instead of the terminal (read with
    // standardOutput()); standard input and error stay on the terminal.
    bool standardOutputToPipe = false;
};

class PtySession {
  public:
    explicit PtySession(const std::string& program, const SessionOptions& options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Writes bytes to the terminal as typed keys.
    void send(std::string_view bytes);

    // Writes bytes onto the terminal's screen as another program beside
    // this one would (through the terminal, not from the program).
    void writeFromElsewhere(std::string_view bytes);

    // Reads output until none has come for `quiet`, or `limit` has passed;
    // true when it went quiet.
    bool waitQuiet(Milliseconds quiet = 150ms, Milliseconds limit = 5000ms);
    // Reads at most `most` bytes of output, waiting up to `timeout` for the
    // first, as a terminal on a slow line takes them; the number read.
    size_t readAtMost(size_t most, Milliseconds timeout);
    // Reads output until the text appears somewhere on the screen; true
    // when it did.
    bool waitForText(std::string_view utf8Text, Milliseconds limit = 5000ms);
    // Reads output until the program has ended; true when it did.
    bool waitForExit(Milliseconds limit = 5000ms);
    // Waits for the program to end while reading nothing, as a terminal that
    // has stopped taking output would; true when it ended.
    bool waitForExitUnread(Milliseconds limit);

    // Changes the terminal size (the program gets SIGWINCH).
    void resize(int columns, int rows);
    void signal(int signalNumber);
    pid_t pid() const { return child; }

    // ---- The screen as the emulator shows it ----
    Cell cell(int col, int row) const;
    std::string rowText(int row) const; // UTF-8, trailing blanks removed
    std::string screenText() const;     // all rows, one per line, for failure messages
    // Every cell of the 80 x 25 screen: glyph, colours and blink, to compare
    // a screen with an earlier one.
    std::vector<std::string> shownCells() const;
    int cursorCol() const;
    int cursorRow() const;
    bool cursorVisible() const { return cursorShown; }
    bool alternateScreen() const { return altScreen; }
    // 0 off, 1 clicks, 2 drags, 3 any motion (as libvterm reports it).
    int mouseMode() const { return mouse; }
    // Bells rung so far.
    int bells() const { return bellCount; }
    // Lines scrolled off the top of the normal screen, oldest first, UTF-8.
    const std::vector<std::string>& scrollback() const { return scrolledOff; }

    // ---- Bytes and the terminal device ----
    // Every byte the program wrote to the terminal so far.
    const std::string& output() const { return written; }
    // What came on the standard output pipe (standardOutputToPipe).
    const std::string& standardOutput() const { return piped; }
    // The terminal modes as the program side sees them now.
    termios modes() const;
    // The modes when the session was opened, before the program ran.
    const termios& initialModes() const { return startModes; }
    // Sets the modes as another program on the terminal (a shell) would.
    void setModes(const termios& modes);
    // How many typed bytes the program has not read yet.
    int unreadInputCount() const;
    // Input that was typed but never read, taken off the terminal; call it
    // after the program has ended.
    std::string unreadInput();

    // ---- The end ----
    bool exited() const { return ended; }
    // The exit status when the program exited normally.
    std::optional<int> exitStatus() const;
    // The signal that ended the program, if one did.
    std::optional<int> terminatingSignal() const;

  private:
    bool pump(Milliseconds timeout);
    void reap(bool block);
    void feed(const char* bytes, size_t count);

    pid_t child = -1;
    int master = -1;
    int slave = -1; // kept open so output stays readable after the program ends
    int stdoutPipe = -1;
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    termios startModes{};
    std::string written;
    std::string piped;
    std::vector<std::string> scrolledOff;
    bool ended = false;
    int waitStatus = 0;
    bool cursorShown = true;
    bool altScreen = false;
    int mouse = 0;
    int bellCount = 0;

    friend struct VTermCallbacks;
};

// ---- Programs without a terminal ---------------------------------------------

struct PlainRun {
    std::optional<int> exitStatus;
    std::optional<int> terminatingSignal;
    std::string standardOutput;
    std::string standardError;
};

// Runs a program with standard input from /dev/null and standard output and
// error on pipes; it is killed after `limit`.
PlainRun runWithoutTerminal(const std::string& program, const SessionOptions& options = {},
                            Milliseconds limit = 5000ms);

} // namespace e2e
