// The viewer in a terminal: keys and the mouse wheel as the terminal sends
// them, search marks, printing into a file, a FIFO and lp.
#include "harness/fixture_viewer.hpp"
#include "harness/pty_session.hpp"
#include "process_ended.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A session of docview with the fixture document that has gone from the
// start menu into the viewer.
class ViewerSession {
  public:
    explicit ViewerSession(const e2e::SessionOptions& options = {},
                           const std::string& program = e2e::fixtureViewer())
        : run(program, withDir(options)) {
        if (!run.waitForText("Use our own viewer"))
            return;
        run.send(e2e::keys::enter);
        started = run.waitForText("% Read") && run.waitQuiet();
    }

    void press(std::string_view bytes) {
        run.send(bytes);
        run.waitQuiet();
    }

    // The read percentage, columns 77 to 79 of row 2.
    std::string percent() const {
        std::string text;
        for (int col = 77; col <= 79; ++col)
            text += run.cell(col, 2).glyph;
        return text;
    }

    std::string paneRow(int paneRow) const { return run.rowText(3 + paneRow); }

    ScratchDir dir;
    e2e::PtySession run;
    bool started = false;

  private:
    e2e::SessionOptions withDir(e2e::SessionOptions options) {
        options.workingDirectory = dir.path.string();
        return options;
    }
};

e2e::SessionOptions withPrinter(const std::string& printer) {
    e2e::SessionOptions options;
    options.environment = {{"DOCVIEW_PRINTER", printer}};
    return options;
}

// docview started by a shell under a file size limit of 4 blocks (2 or 4 KiB),
// less than the document.
constexpr const char* shell = "/bin/sh";
e2e::SessionOptions underFileSizeLimit(e2e::SessionOptions options) {
    options.arguments = {"-c", "ulimit -f 4 && exec \"$0\"", e2e::fixtureViewer()};
    return options;
}

void expectTerminalRestored(const e2e::PtySession& run) {
    EXPECT_EQ(run.modes().c_lflag, run.initialModes().c_lflag);
    EXPECT_EQ(run.modes().c_iflag, run.initialModes().c_iflag);
    EXPECT_FALSE(run.alternateScreen());
    EXPECT_EQ(run.mouseMode(), 0);
    EXPECT_TRUE(run.cursorVisible());
}

std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ViewerEndToEnd, KeysScrollByLineByPageAndToTheEnds) {
    ViewerSession v;
    ASSERT_TRUE(v.started) << v.run.screenText();
    EXPECT_EQ(v.percent(), "  9");
    const e2e::Cell paneCell = v.run.cell(1, 10);
    EXPECT_EQ(paneCell.fg, 14);
    EXPECT_EQ(paneCell.bg, 1);

    const std::string second = v.paneRow(2);
    const std::string last = v.paneRow(22);
    v.press(e2e::keys::down);
    EXPECT_EQ(v.paneRow(1), second);
    EXPECT_EQ(v.paneRow(21), last);
    v.press(e2e::keys::up);
    EXPECT_EQ(v.paneRow(2), second);
    EXPECT_EQ(v.paneRow(22), last);

    const std::string firstPage = v.run.screenText();
    v.press(e2e::keys::pageDown);
    EXPECT_EQ(v.percent(), " 18");
    v.press(e2e::keys::end);
    EXPECT_EQ(v.percent(), "100");
    v.press(e2e::keys::pageDown); // nothing past the last page
    EXPECT_EQ(v.percent(), "100");
    v.press(e2e::keys::pageUp);
    EXPECT_EQ(v.percent(), " 91"); // from line 192: 213 of 235
    v.press(e2e::keys::home);
    EXPECT_EQ(v.run.screenText(), firstPage);
}

// Output of another program over the screen stays until Ctrl-L, which
// draws the whole screen again.
TEST(ViewerEndToEnd, CtrlLRepaintsOverOutputFromElsewhere) {
    ViewerSession v;
    ASSERT_TRUE(v.started) << v.run.screenText();
    v.press(e2e::keys::pageDown);
    const std::string page = v.run.screenText();
    v.run.writeFromElsewhere("\033[5;5Hwall: the system goes down\033[30;47m\033[12;1H\033[2K");
    v.run.waitQuiet();
    ASSERT_NE(v.run.screenText(), page);
    v.press("\x0c");
    EXPECT_EQ(v.run.screenText(), page);
    EXPECT_EQ(v.run.cell(1, 12).bg, 1) << "the erased row is in the pane's colours again";
}

TEST(ViewerEndToEnd, MouseWheelScrollsOneLinePerReport) {
    ViewerSession v;
    ASSERT_TRUE(v.started) << v.run.screenText();
    const std::string second = v.paneRow(2);
    const std::string third = v.paneRow(3);
    v.press(e2e::wheelDown(40, 12));
    EXPECT_EQ(v.paneRow(1), second);
    v.press(e2e::wheelDown(40, 12));
    EXPECT_EQ(v.paneRow(1), third);
    v.press(e2e::wheelUp(40, 12));
    v.press(e2e::wheelUp(40, 12));
    EXPECT_EQ(v.paneRow(2), second);
    v.press(e2e::wheelUp(40, 12)); // at the top already
    EXPECT_EQ(v.paneRow(2), second);
    EXPECT_EQ(v.percent(), "  9");
}

// The keys of less as a terminal sends them: / and ? search, n and N search
// again after search mode has ended, h lists the keys until a key. Every
// line but the first holds "barrels", so every page has a match.
TEST(ViewerEndToEnd, SearchAgainAndTheKeyList) {
    ViewerSession v;
    ASSERT_TRUE(v.started) << v.run.screenText();
    const auto search = [&v](std::string_view key) {
        v.press(key);
        v.press("barrels");
        v.press(e2e::keys::enter);
        v.press(e2e::keys::enter); // case does not matter
    };
    search("/");
    v.press(e2e::keys::escape);
    EXPECT_EQ(v.percent(), "  9");
    const struct {
        std::string_view key;
        const char* percent;
    } steps[] = {{"n", " 18"}, {"n", " 28"}, {"N", " 18"}};
    for (const auto& step : steps) {
        v.press(step.key);
        ASSERT_TRUE(v.run.waitForText("SEARCH MODE")) << step.key;
        v.press(e2e::keys::escape);
        EXPECT_EQ(v.percent(), step.percent) << step.key;
    }
    v.press(e2e::keys::end);
    search("?");
    v.press(" "); // backward from the last page (214) to the one from 192
    v.press(e2e::keys::escape);
    EXPECT_EQ(v.percent(), " 91");

    v.press("h");
    EXPECT_TRUE(v.run.waitForText("Keys of the viewer")) << v.run.screenText();
    v.press("q"); // closes the list, and does not leave
    EXPECT_EQ(v.run.screenText().find("Keys of the viewer"), std::string::npos);
    EXPECT_EQ(v.percent(), " 91");
    EXPECT_FALSE(v.run.exited());
}

// Searches for a word of the first page: that page is shown with every
// occurrence on a red background, and Esc brings the normal page back.
TEST(ViewerEndToEnd, SearchShowsItsMarksInRed) {
    ViewerSession v;
    ASSERT_TRUE(v.started) << v.run.screenText();
    std::string word;
    for (int row = 1; row <= 22 && word.empty(); ++row) {
        const std::string text = v.paneRow(row);
        for (size_t at = 0; at + 6 <= text.size() && word.empty(); ++at) {
            const std::string candidate = text.substr(at, 6);
            if (std::all_of(candidate.begin(), candidate.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                }))
                word = candidate;
        }
    }
    ASSERT_FALSE(word.empty()) << v.run.screenText();

    v.press(e2e::keys::f1);
    ASSERT_NE(v.run.screenText().find("Enter text string to search for:"), std::string::npos)
        << v.run.screenText();
    v.press(word);
    v.press(e2e::keys::enter);
    v.press(e2e::keys::enter);
    ASSERT_NE(v.run.rowText(2).find("[ SEARCH MODE ]"), std::string::npos) << v.run.screenText();

    int marked = 0;
    for (int row = 4; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const e2e::Cell cell = v.run.cell(col, row);
            if (cell.bg != 4)
                continue;
            ++marked;
            EXPECT_EQ(cell.fg, 14);
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(cell.glyph[0])))
                << "col " << col << " row " << row;
        }
    EXPECT_GE(marked, static_cast<int>(word.size()));
    EXPECT_EQ(marked % word.size(), 0u);

    v.press(e2e::keys::escape);
    EXPECT_NE(v.run.rowText(2).find("% Read"), std::string::npos) << v.run.screenText();
    for (int row = 4; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(v.run.cell(col, row).bg, 1) << "col " << col << " row " << row;
}

// Printing shows nothing until it ends, so the screen going quiet does not
// mean the job is done: waits until the file holds this many form feeds.
bool waitForJobs(const std::filesystem::path& printed, long jobs) {
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < limit) {
        const std::string job = fileContents(printed);
        if (std::count(job.begin(), job.end(), '\f') >= jobs)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The fixture as a text file gets it: UTF-8 (a terminal's locale), LF line
// ends, the form feed that ends the job.
std::string fixtureAsText() {
    std::string text;
    for (const std::string& line : e2e::fixtureLines()) {
        for (const char byte : line)
            text += cp437::utf8(cp437::toUnicode(static_cast<uint8_t>(byte)));
        text += '\n';
    }
    return text + '\f';
}

TEST(ViewerEndToEnd, PrintsIntoTheFileThatDocviewPrinterNames) {
    ScratchDir out;
    const std::filesystem::path printed = out.path / "job.prn";
    ViewerSession v(withPrinter(printed.string()));
    ASSERT_TRUE(v.started) << v.run.screenText();
    const std::string before = v.run.screenText();

    v.press(e2e::keys::f2);
    ASSERT_TRUE(waitForJobs(printed, 1));
    EXPECT_EQ(fileContents(printed), fixtureAsText());
    EXPECT_EQ(v.run.screenText(), before);

    v.press(e2e::keys::f2); // a second job is appended
    ASSERT_TRUE(waitForJobs(printed, 2));
    EXPECT_EQ(fileContents(printed), fixtureAsText() + fixtureAsText());
}

// With no printer named and no printer device, lp on the PATH takes the job.
TEST(ViewerEndToEnd, PrintsThroughLpWhereThereIsNoPrinterDevice) {
    if (std::filesystem::exists("/dev/lp0"))
        GTEST_SKIP() << "this machine has a printer device";
    ScratchDir bin;
    const std::filesystem::path printed = bin.path / "job.txt";
    std::ofstream(bin.path / "lp") << "#!/bin/sh\nexec /bin/cat > '" << printed.string() << "'\n";
    std::filesystem::permissions(bin.path / "lp", std::filesystem::perms::owner_all);
    e2e::SessionOptions options;
    options.environment = {{"DOCVIEW_PRINTER", ""},
                           {"PATH", bin.path.string() + ":" + std::getenv("PATH")}};
    ViewerSession v(options);
    ASSERT_TRUE(v.started) << v.run.screenText();
    v.press(e2e::keys::f2);
    ASSERT_TRUE(waitForJobs(printed, 1));
    EXPECT_EQ(fileContents(printed), fixtureAsText());
}

// Waits until the not-ready notice has come and gone again.
bool notReadyShownAndGone(ViewerSession& v) {
    if (!v.run.waitForText("Printer not ready!"))
        return false;
    const auto limit = std::chrono::steady_clock::now() + 4s;
    while (v.run.screenText().find("Printer not ready!") != std::string::npos &&
           std::chrono::steady_clock::now() < limit)
        v.run.waitQuiet(100ms, 500ms);
    return v.run.screenText().find("Printer not ready!") == std::string::npos;
}

// The file keeps what it held before the job, and no part of the job.
TEST(ViewerEndToEnd, PrintingPastTheFileSizeLimitIsNotReady) {
    ScratchDir out;
    const std::filesystem::path printed = out.path / "job.prn";
    const std::string earlier = "an earlier job\n\f";
    std::ofstream(printed, std::ios::binary) << earlier;
    ViewerSession v(underFileSizeLimit(withPrinter(printed.string())), shell);
    ASSERT_TRUE(v.started) << v.run.screenText();
    v.run.send(e2e::keys::f2);
    EXPECT_TRUE(notReadyShownAndGone(v)) << v.run.screenText();
    EXPECT_EQ(fileContents(printed), earlier);
    v.press(e2e::keys::pageDown);
    EXPECT_EQ(v.percent(), " 18");
    EXPECT_FALSE(v.run.exited());
}

// A FIFO that its reader holds open but never reads, filled up: a printer
// that writes to it is stalled from the first byte.
struct StalledFifo {
    StalledFifo() {
        if (mkfifo(path.c_str(), 0600) != 0)
            return;
        reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        const int filler = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        const std::string block(4096, 'f');
        while (filler >= 0 && write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
    }
    ~StalledFifo() { close(reader); }
    StalledFifo(const StalledFifo&) = delete;
    StalledFifo& operator=(const StalledFifo&) = delete;

    // No writer holds it any more: past what it holds, its reader sees the end.
    bool writerGone() const {
        char drain[65536];
        while (read(reader, drain, sizeof drain) > 0) {
        }
        return read(reader, drain, 1) == 0;
    }

    ScratchDir dir;
    const std::string path = dir.file("printer");
    int reader = -1;
};

// The stalled job gives way at once: Ctrl-X aborts it (the job has failed,
// so the notice says so, and the FIFO is let go); an ending signal, sent or
// typed, ends docview by that signal with the terminal put back.
TEST(ViewerEndToEnd, StalledFifoGivesWayToCtrlXAndToSignals) {
    const std::pair<int, std::string> cases[] = {{0, std::string(e2e::keys::ctrlX)},
                                                 {SIGTERM, ""},
                                                 {SIGHUP, ""},
                                                 {SIGINT, std::string(e2e::keys::ctrlC)}};
    for (const auto& [signalNumber, typed] : cases) {
        SCOPED_TRACE(signalNumber);
        const StalledFifo fifo;
        ASSERT_GE(fifo.reader, 0);
        ViewerSession v(withPrinter(fifo.path));
        ASSERT_TRUE(v.started) << v.run.screenText();
        v.run.send(e2e::keys::f2);
        ASSERT_TRUE(v.run.waitForText("Now Printing")) << v.run.screenText();
        v.run.waitQuiet(300ms);
        ASSERT_NE(v.run.screenText().find("Now Printing"), std::string::npos);
        if (typed.empty())
            v.run.signal(signalNumber);
        else
            v.run.send(typed);
        if (signalNumber == 0) {
            EXPECT_TRUE(notReadyShownAndGone(v)) << v.run.screenText();
            EXPECT_TRUE(fifo.writerGone());
            v.press(e2e::keys::pageDown);
            EXPECT_EQ(v.percent(), " 18");
            continue;
        }
        ASSERT_TRUE(v.run.waitForExit(1000ms));
        EXPECT_EQ(v.run.terminatingSignal(), signalNumber);
        expectTerminalRestored(v.run);
    }
}

// DOCVIEW_PRINTER for a command that writes its own process id and that of
// the child it waits for, which never ends, into the file `pids`; `prefix`
// goes first (a trap).
e2e::SessionOptions neverEndingPrinter(const std::string& prefix, const std::string& pids) {
    std::string command = "|";
    command += prefix;
    command += "echo $$ > '";
    command += pids;
    command += "'; sleep 1000 & echo $! >> '";
    command += pids;
    command += "'; wait";
    return withPrinter(command);
}

std::vector<pid_t> pidsIn(const std::string& pids) {
    std::ifstream in(pids);
    std::vector<pid_t> found;
    for (pid_t pid = 0; in >> pid;)
        found.push_back(pid);
    return found;
}

// Both processes the command wrote down have ended.
void expectGroupEnded(const std::string& pids) {
    const std::vector<pid_t> group = pidsIn(pids);
    for (pid_t pid : group)
        EXPECT_TRUE(processEnded(pid)) << "pid " << pid;
    EXPECT_EQ(group.size(), 2u);
}

// Kills what the command wrote down when a test ends, so that a failing
// test leaves no process behind.
struct GroupReaper {
    ~GroupReaper() {
        for (pid_t pid : pidsIn(pids))
            kill(pid, SIGKILL);
    }
    std::string pids;
};

// A print command that takes the whole job (it fits in a pipe) but never
// ends, also one that ignores the signals: Ctrl-X while docview waits for it
// ends its whole process group, and the job has failed.
TEST(ViewerEndToEnd, CtrlXAbortsAPrintCommandThatNeverEnds) {
    for (const std::string trap : {"", "trap '' INT QUIT TERM HUP; "}) {
        SCOPED_TRACE(trap);
        ScratchDir out;
        const std::string pids = (out.path / "pids").string();
        const GroupReaper reaper{pids};
        ViewerSession v(neverEndingPrinter(trap, pids));
        ASSERT_TRUE(v.started) << v.run.screenText();
        v.run.send(e2e::keys::f2);
        ASSERT_TRUE(v.run.waitForText("Now Printing")) << v.run.screenText();
        v.run.waitQuiet(300ms);
        ASSERT_NE(v.run.screenText().find("Now Printing"), std::string::npos);
        v.run.send(e2e::keys::ctrlX);
        EXPECT_TRUE(notReadyShownAndGone(v)) << v.run.screenText();
        expectGroupEnded(pids);
        v.press(e2e::keys::pageDown);
        EXPECT_EQ(v.percent(), " 18");
    }
}

TEST(ViewerEndToEnd, SignalsEndDocviewAndItsPrintCommandWhileItWaits) {
    const std::pair<int, std::string> cases[] = {
        {SIGTERM, ""}, {SIGHUP, ""}, {SIGINT, std::string(e2e::keys::ctrlC)}};
    for (const auto& [signalNumber, typed] : cases) {
        SCOPED_TRACE(signalNumber);
        ScratchDir out;
        const std::string pids = (out.path / "pids").string();
        const GroupReaper reaper{pids};
        ViewerSession v(neverEndingPrinter("trap '' INT QUIT TERM HUP; ", pids));
        ASSERT_TRUE(v.started) << v.run.screenText();
        v.run.send(e2e::keys::f2);
        ASSERT_TRUE(v.run.waitForText("Now Printing")) << v.run.screenText();
        v.run.waitQuiet(300ms);
        if (typed.empty())
            v.run.signal(signalNumber);
        else
            v.run.send(typed);
        ASSERT_TRUE(v.run.waitForExit());
        EXPECT_EQ(v.run.terminatingSignal(), signalNumber);
        expectTerminalRestored(v.run);
        expectGroupEnded(pids);
    }
}

// The keys of pagers, for terminals that take the function keys: each moves
// as its status bar key does, / opens the search and q leaves.
TEST(ViewerEndToEnd, PagerKeysWorkAsTheStatusBarKeys) {
    ViewerSession v;
    ASSERT_TRUE(v.started) << v.run.screenText();
    const std::string statusBar = v.run.rowText(2);
    const std::string second = v.paneRow(2);
    v.press("j");
    EXPECT_EQ(v.paneRow(1), second);
    v.press("k");
    EXPECT_EQ(v.paneRow(2), second);
    v.press(" ");
    EXPECT_EQ(v.percent(), " 18");
    v.press("b");
    EXPECT_EQ(v.percent(), "  9");
    v.press("G");
    EXPECT_EQ(v.percent(), "100");
    v.press("g");
    EXPECT_EQ(v.percent(), "  9");
    EXPECT_EQ(v.run.rowText(2), statusBar) << "the status bar is unchanged";
    v.press("/");
    EXPECT_NE(v.run.screenText().find("Enter text string to search for:"), std::string::npos)
        << v.run.screenText();
    v.press(e2e::keys::escape);
    EXPECT_EQ(v.run.screenText().find("Enter text string"), std::string::npos);
    v.press("q");
    EXPECT_EQ(v.run.rowText(2).find("% Read"), std::string::npos) << v.run.screenText();
    EXPECT_FALSE(v.run.exited()) << "the closing screen waits for a key";
}

// Keys typed while the terminal is too small and the notice hides the
// screen are not acted on: the screen comes back as it was left. Ctrl-C
// still ends the run.
TEST(ViewerEndToEnd, KeysWhileTheTerminalIsTooSmallAreDiscarded) {
    ViewerSession v;
    ASSERT_TRUE(v.started) << v.run.screenText();
    v.press(e2e::keys::pageDown);
    const std::vector<std::string> before = v.run.shownCells();
    v.run.resize(60, 20);
    ASSERT_TRUE(v.run.waitForText("Please make the terminal at least 80 x 24."));
    for (std::string_view typed : {e2e::keys::pageDown, std::string_view("j"), e2e::keys::f1,
                                   e2e::keys::escape, std::string_view("q")})
        v.press(typed);
    v.run.send(e2e::wheelDown(10, 10));
    v.run.resize(80, 25);
    ASSERT_TRUE(v.run.waitForText("% Read")) << v.run.screenText();
    v.run.waitQuiet();
    EXPECT_EQ(v.run.shownCells(), before) << v.run.screenText();
    v.press(e2e::keys::down); // keys count again
    EXPECT_EQ(v.percent(), " 19");

    v.run.resize(60, 20);
    ASSERT_TRUE(v.run.waitForText("Please make the terminal at least 80 x 24."));
    v.run.send(e2e::keys::ctrlC);
    ASSERT_TRUE(v.run.waitForExit());
    EXPECT_EQ(v.run.terminatingSignal(), SIGINT);
    expectTerminalRestored(v.run);
}

// Typed UTF-8 becomes the code page 437 character, so the search field takes
// "café" and finds it in a document that holds it.
TEST(ViewerEndToEnd, SearchFieldTakesTypedUtf8) {
    ScratchDir build;
    std::string text;
    for (int line = 1; line <= 40; ++line)
        text += line == 30 ? "  Le café, £3 la tasse.\n" : "line " + std::to_string(line) + "\n";
    std::ofstream(build.path / "doc.txt") << text;
    const std::string viewer = (build.path / "viewer").string();
    const e2e::PlainRun pack = e2e::runWithoutTerminal(
        DOCPACK_PATH,
        {.arguments = {"--into", DOCVIEW_PATH, (build.path / "doc.txt").string(), "-o", viewer}});
    ASSERT_EQ(pack.exitStatus, 0) << pack.standardError;

    ViewerSession v({}, viewer);
    ASSERT_TRUE(v.started) << v.run.screenText();
    v.press(e2e::keys::f1);
    v.press("café, £3");
    EXPECT_NE(v.run.screenText().find("café, £3"), std::string::npos) << v.run.screenText();
    v.press(e2e::keys::enter);
    v.press(e2e::keys::enter);
    ASSERT_NE(v.run.rowText(2).find("[ SEARCH MODE ]"), std::string::npos) << v.run.screenText();
    std::string marked;
    for (int row = 4; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            if (v.run.cell(col, row).bg == 4)
                marked += v.run.cell(col, row).glyph;
    EXPECT_EQ(marked, "café, £3") << v.run.screenText();
}

// The notice is a framed window over a saved background: when it goes, the
// terminal shows every cell as it was, colours included.
TEST(ViewerEndToEnd, MissingPrinterShowsTheNotice) {
    ViewerSession v(withPrinter("/dev/docview-no-such-printer"));
    ASSERT_TRUE(v.started) << v.run.screenText();
    const std::vector<std::string> before = v.run.shownCells();
    v.run.send(e2e::keys::f2);
    EXPECT_TRUE(v.run.waitForText("Printer not ready! DOCVIEW_PRINTER names the printer."))
        << v.run.screenText();
    // Shown for a second and a half, then the page comes back.
    const auto limit = std::chrono::steady_clock::now() + 4s;
    while (v.run.screenText().find("Printer not ready!") != std::string::npos &&
           std::chrono::steady_clock::now() < limit)
        v.run.waitQuiet(100ms, 500ms);
    EXPECT_EQ(v.run.screenText().find("Printer not ready!"), std::string::npos)
        << v.run.screenText();
    EXPECT_EQ(v.percent(), "  9");
    v.run.waitQuiet();
    EXPECT_EQ(v.run.shownCells(), before) << v.run.screenText();
}

} // namespace
