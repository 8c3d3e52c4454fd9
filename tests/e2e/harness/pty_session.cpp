/*
 * Starts a program on the slave side of a pseudo-terminal, or on plain pipes, and collects what it
 * writes. In a session, `pump` is the usual reader: it polls the master, passes the bytes to
 * `feed`, which records them and drives the libvterm screen, and then checks whether the child has
 * ended. The wait methods are loops around it, so cells, text and cursor show only what has been
 * read so far. Replies from the emulator go back through `send`, which itself pumps when the
 * terminal is full. `runWithoutTerminal` shares the start-up code but has its own poll loop.
 */
#include "pty_session.hpp"

#include "platform/cp437.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vterm.h>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// ---- Child start-up --------------------------------------------------------

// The environment is built before fork, so that the child only has to exec.
std::vector<std::string> childEnvironment(const SessionOptions& options) {
    // An empty value means removal, so LINES and COLUMNS inherited from the test's shell do not
    // reach the child. The caller's settings are appended and applied in order, so they win over
    // these.
    std::vector<std::pair<std::string, std::string>> settings = {
        {"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}, {"LINES", ""}, {"COLUMNS", ""}};
    settings.insert(settings.end(), options.environment.begin(), options.environment.end());
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
        result.emplace_back(*entry);
    // The prefix includes the equals sign, so setting TERM leaves a variable such as TERMINFO
    // alone. Erasing before adding keeps one entry for each name set here.
    for (const auto& setting : settings) {
        const std::string prefix = setting.first + "=";
        std::erase_if(result, [&](const std::string& e) { return e.starts_with(prefix); });
        if (!setting.second.empty())
            result.push_back(prefix + setting.second);
    }
    return result;
}

// `argv` and `envp` point into the strings of `argStrings` and `envStrings`, so those must not
// change once the pointers are taken. Moving a plan keeps the pointers good; a copy's would still
// point into the original.
struct ExecPlan {
    std::vector<std::string> argStrings, envStrings;
    std::vector<char*> argv, envp;
    std::string program, directory;
};

ExecPlan makePlan(const std::string& program, const SessionOptions& options) {
    ExecPlan plan;
    plan.program = program;
    plan.directory = options.workingDirectory;
    plan.argStrings.push_back(program);
    plan.argStrings.insert(plan.argStrings.end(), options.arguments.begin(),
                           options.arguments.end());
    plan.envStrings = childEnvironment(options);
    // Pointers are taken only when both string vectors are complete: a later push_back could
    // reallocate and move the strings, and short ones keep their characters inside the object.
    for (auto& s : plan.argStrings)
        plan.argv.push_back(s.data());
    plan.argv.push_back(nullptr);
    for (auto& s : plan.envStrings)
        plan.envp.push_back(s.data());
    plan.envp.push_back(nullptr);
    return plan;
}

// In the child, after its standard descriptors are in place.
[[noreturn]] void execPlan(const ExecPlan& plan) {
    // Signal handling as a shell leaves it for a program it starts.
    sigset_t none;
    // A blocked mask and ignored signals survive execve, so without this the program would inherit
    // whatever the test runner had set.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGPIPE, SIGCHLD})
        (void)std::signal(sig, SIG_DFL);
    // Drops the inherited copies of the master, the slave and the pipe ends. A write end left open
    // here would hold back end of file on that pipe after the program closed its own output.
    closefrom(3);
    // Status 126 means the working directory could not be entered, 127 below that execve failed.
    // `_exit` skips the exit handlers and stdio buffers copied from the test process.
    if (!plan.directory.empty() && chdir(plan.directory.c_str()) != 0)
        _exit(126);
    execve(plan.program.c_str(), plan.argv.data(), plan.envp.data());
    const char message[] = "e2e harness: cannot start the program\n";
    [[maybe_unused]] auto n = write(2, message, sizeof message - 1);
    _exit(127);
}

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads whatever is there without blocking; false at end of file or error.
bool readAvailable(int fd, std::string& into) {
    // The descriptor must be non-blocking, because the loop ends only when a read returns nothing
    // more.
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // EAGAIN means drained and EINTR merely interrupted, so the descriptor stays in use; a
        // read of 0 is end of file and gives false.
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

// Never negative, since poll takes a negative timeout as waiting forever.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// ---- Cells -----------------------------------------------------------------

int pcColour(const VTermColor& colour, bool isForeground) {
    // The default is tested first, as libvterm marks it with a flag beside the colour's own value.
    // Indexes from 16 up and RGB colours end as -2.
    if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16)
        return pcColourOfAnsi(colour.indexed.idx);
    return -2;
}

// A cell holds a base character and any combining ones after it, ended by a zero unless the array
// is full.
std::string glyphText(const uint32_t* chars) {
    if (chars[0] == 0)
        return " ";
    std::string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && chars[i]; ++i)
        text += cp437::utf8(chars[i]);
    return text;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Column and row go in 1-based, as the protocol has them: `mouseMove(10, 5)` gives ESC, then
// `[<35;10;5M`. The 35 is 32 for motion plus 3 for no button held.
std::string sgrMouse(int button, int col, int row) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
           std::to_string(row) + "M";
}

} // namespace

std::string mouseMove(int col, int row) {
    return sgrMouse(35, col, row);
}
std::string wheelUp(int col, int row) {
    return sgrMouse(64, col, row);
}
std::string wheelDown(int col, int row) {
    return sgrMouse(65, col, row);
}

// Bit 0 moves to bit 2 and bit 2 to bit 0: ANSI 1 (red) becomes 4, and 11 (bright yellow, 8+2+1)
// becomes 8+4+2 = 14.
int pcColourOfAnsi(int index) {
    // Red and blue trade places; the bright bit stays.
    return (index & 8) | ((index & 1) << 2) | (index & 2) | ((index & 4) >> 2);
}

// ---- Emulator callbacks ----------------------------------------------------

struct VTermCallbacks {
    static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto* session = static_cast<PtySession*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE)
            session->cursorShown = value->boolean;
        else if (prop == VTERM_PROP_ALTSCREEN)
            session->altScreen = value->boolean;
        else if (prop == VTERM_PROP_MOUSE)
            session->mouse = value->number;
        return 1;
    }

    static int bell(void* user) {
        ++static_cast<PtySession*>(user)->bellCount;
        return 1;
    }

    // Called by libvterm for a line leaving the top of the screen. With no `sb_popline` in the
    // table, lines are not taken back when the screen grows.
    static int pushLine(int cols, const VTermScreenCell* cells, void* user) {
        std::string line;
        for (int i = 0; i < cols; ++i)
            line += glyphText(cells[i].chars);
        static_cast<PtySession*>(user)->scrolledOff.push_back(trimmed(line));
        return 1;
    }

    static const VTermScreenCallbacks table;
};

const VTermScreenCallbacks VTermCallbacks::table = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = &VTermCallbacks::setTermProp,
    .bell = &VTermCallbacks::bell,
    .resize = nullptr,
    .sb_pushline = &VTermCallbacks::pushLine,
    .sb_popline = nullptr,
};

// ---- Session ---------------------------------------------------------------

PtySession::PtySession(const std::string& program, const SessionOptions& options) {
    // The size is given to openpty, so it is already right when the program first asks for it.
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    tcgetattr(slave, &startModes);
    int pipeEnds[2] = {-1, -1};
    if (options.standardOutputToPipe && pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");

    const ExecPlan plan = makePlan(program, options);
    child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // Only a session leader without a controlling terminal can acquire one, so setsid must
        // come before TIOCSCTTY. The controlling terminal is what turns a typed Ctrl-C into SIGINT
        // and a resize into SIGWINCH.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(options.standardOutputToPipe ? pipeEnds[1] : slave, 1);
        dup2(slave, 2);
        execPlan(plan);
    }
    if (options.standardOutputToPipe) {
        // The parent's copy of the write end has to go, or the pipe would never report end of
        // file.
        close(pipeEnds[1]);
        stdoutPipe = pipeEnds[0];
        setNonBlocking(stdoutPipe);
    }
    setNonBlocking(master);

    vt = vterm_new(options.rows, options.columns);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    // libvterm ignores a program's switch to the alternate screen unless this is enabled.
    vterm_screen_enable_altscreen(screen, 1);
    // libvterm keeps `this` for the callbacks, which is one reason the session cannot be copied.
    vterm_screen_set_callbacks(screen, &VTermCallbacks::table, this);
    vterm_screen_reset(screen, 1);
}

PtySession::~PtySession() {
    // Once reaped, the pid may belong to another process, so it is killed only while `ended` is
    // false. The blocking reap leaves no zombie.
    if (!ended) {
        kill(child, SIGKILL);
        reap(true);
    }
    close(master);
    close(slave);
    if (stdoutPipe >= 0)
        close(stdoutPipe);
    vterm_free(vt);
}

// Handles short writes by dropping what was taken and going on. Pumping on a full terminal
// matters: a program blocked on its own output would otherwise never get to read its input.
void PtySession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master, bytes.data(), bytes.size());
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("write to the terminal failed");
        if (n > 0)
            bytes.remove_prefix(static_cast<size_t>(n));
        else
            pump(10ms); // the terminal is full: let the program read
    }
}

// The bytes come out at the master like the program's own, so they also end up in `output()` once
// pumped.
void PtySession::writeFromElsewhere(std::string_view bytes) {
    if (write(slave, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to the terminal's screen failed");
}

void PtySession::feed(const char* bytes, size_t count) {
    written.append(bytes, count);
    vterm_input_write(vt, bytes, count);
    // Answers to the program's queries go back as a terminal sends them.
    char reply[256];
    // Replies longer than the buffer are sent in pieces until libvterm has none left.
    while (vterm_output_get_buffer_current(vt) > 0) {
        const size_t n = vterm_output_read(vt, reply, sizeof reply);
        send(std::string_view(reply, n));
    }
}

// Waits up to `timeout` for the terminal or the pipe, then takes everything there; true when
// either brought bytes.
bool PtySession::pump(Milliseconds timeout) {
    pollfd fds[2] = {{master, POLLIN, 0}, {stdoutPipe, POLLIN, 0}};
    const int count = stdoutPipe >= 0 ? 2 : 1;
    const int ready = poll(fds, count, static_cast<int>(timeout.count()));
    bool got = false;
    if (ready > 0) {
        std::string bytes;
        readAvailable(master, bytes);
        if (!bytes.empty()) {
            feed(bytes.data(), bytes.size());
            got = true;
        }
        // POLLHUP comes when the last writer has closed. At end of file the descriptor becomes -1,
        // and later calls poll the terminal alone.
        if (stdoutPipe >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            const size_t before = piped.size();
            if (!readAvailable(stdoutPipe, piped)) {
                close(stdoutPipe);
                stdoutPipe = -1;
            }
            got = got || piped.size() > before;
        }
    }
    reap(false);
    return got;
}

// Makes a single read, so the rest stays queued in the terminal and can hold the program up in its
// write. It neither reads the pipe nor reaps the child.
size_t PtySession::readAtMost(size_t most, Milliseconds timeout) {
    pollfd fd{master, POLLIN, 0};
    if (most == 0 || poll(&fd, 1, static_cast<int>(timeout.count())) <= 0)
        return 0;
    std::string bytes(most, '\0');
    const ssize_t got = read(master, bytes.data(), most);
    if (got <= 0)
        return 0;
    feed(bytes.data(), static_cast<size_t>(got));
    return static_cast<size_t>(got);
}

void PtySession::reap(bool block) {
    if (ended)
        return;
    // With WNOHANG, waitpid returns 0 while the child runs. The status can be collected only once,
    // so `ended` guards against asking again.
    const pid_t done = waitpid(child, &waitStatus, block ? 0 : WNOHANG);
    if (done == child)
        ended = true;
}

bool PtySession::waitQuiet(Milliseconds quiet, Milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Each pump that brings bytes starts a fresh wait of `quiet`; output that keeps coming runs
    // into the limit and gives false.
    while (Clock::now() < deadline) {
        const auto step = std::min<long long>(quiet.count(), remainingMs(deadline));
        if (!pump(Milliseconds(step)))
            return true;
    }
    return false;
}

bool PtySession::waitForText(std::string_view utf8Text, Milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // The screen is checked before the clock, so text already shown succeeds even with a zero
        // limit, and the last pump's output is still looked at. Rows are joined by newlines, so
        // text wrapped over two rows does not match.
        if (screenText().find(utf8Text) != std::string::npos)
            return true;
        if (Clock::now() >= deadline)
            return false;
        pump(Milliseconds(std::min(20, remainingMs(deadline))));
    }
}

bool PtySession::waitForExit(Milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!ended && Clock::now() < deadline)
        pump(Milliseconds(std::min(20, remainingMs(deadline))));
    if (!ended)
        return false;
    // Output written just before the end can still be queued, because this process holds the slave
    // open; read until a pump finds nothing.
    while (pump(0ms)) {
    } // what the program wrote last
    return true;
}

bool PtySession::waitForExitUnread(Milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Reaps before the first test of the clock, so a program that has already ended is noticed
    // even with a zero limit.
    for (reap(false); !ended && Clock::now() < deadline; reap(false))
        std::this_thread::sleep_for(5ms);
    return ended;
}

void PtySession::resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // The emulator and the kernel each keep a size, and both must agree. libvterm takes rows
    // first.
    vterm_set_size(vt, rows, columns);
    ioctl(master, TIOCSWINSZ, &size);
}

void PtySession::signal(int signalNumber) {
    kill(child, signalNumber);
}

Cell PtySession::cell(int col, int row) const {
    VTermScreenCell raw{};
    // VTermPos is row first and 0-based, while callers count from 1.
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &raw);
    Cell cell;
    cell.glyph = glyphText(raw.chars);
    cell.cp437 = raw.chars[0] == 0 ? ' ' : cp437::fromUnicode(raw.chars[0]);
    cell.fg = pcColour(raw.fg, true);
    cell.bg = pcColour(raw.bg, false);
    cell.blink = raw.attrs.blink;
    cell.bold = raw.attrs.bold;
    cell.reverse = raw.attrs.reverse;
    return cell;
}

std::string PtySession::rowText(int row) const {
    int rows = 0, cols = 0;
    vterm_get_size(vt, &rows, &cols);
    std::string text;
    for (int col = 1; col <= cols; ++col) {
        VTermScreenCell raw{};
        vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &raw);
        text += glyphText(raw.chars);
    }
    return trimmed(text);
}

std::string PtySession::screenText() const {
    int rows = 0, cols = 0;
    vterm_get_size(vt, &rows, &cols);
    std::string text;
    for (int row = 1; row <= rows; ++row)
        text += rowText(row) + "\n";
    return text;
}

// Goes row by row, so column 3 of row 2 is at index 80 + 2 = 82. An entry reads like `A 14/1
// blink`; bold and reverse are not part of it.
std::vector<std::string> PtySession::shownCells() const {
    std::vector<std::string> cells;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const Cell shown = cell(col, row);
            cells.push_back(shown.glyph + " " + std::to_string(shown.fg) + "/" +
                            std::to_string(shown.bg) + (shown.blink ? " blink" : ""));
        }
    return cells;
}

int PtySession::cursorCol() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return pos.col + 1;
}

int PtySession::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return pos.row + 1;
}

// Asked of the slave, which stays open here, so the modes a program left behind can be read after
// it has ended.
termios PtySession::modes() const {
    termios now{};
    tcgetattr(slave, &now);
    return now;
}

void PtySession::setModes(const termios& modes) {
    tcsetattr(slave, TCSANOW, &modes);
}

// -1 marks a failed query, apart from 0 for an empty queue.
int PtySession::unreadInputCount() const {
    int count = 0;
    return ioctl(slave, FIONREAD, &count) == 0 ? count : -1;
}

std::string PtySession::unreadInput() {
    // Canonical mode would hide a partial line, so look with it off.
    termios now = modes(), raw = now;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    // With VMIN and VTIME both 0, a read on an empty queue returns 0 at once, which ends the loop
    // below instead of blocking. The former modes are put back afterwards.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(slave, TCSANOW, &raw);
    std::string left;
    char buffer[256];
    ssize_t n;
    while ((n = read(slave, buffer, sizeof buffer)) > 0)
        left.append(buffer, static_cast<size_t>(n));
    tcsetattr(slave, TCSANOW, &now);
    return left;
}

// Empty while the child has not been reaped and also when a signal ended it; `terminatingSignal`
// covers that case.
std::optional<int> PtySession::exitStatus() const {
    if (ended && WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    return std::nullopt;
}

std::optional<int> PtySession::terminatingSignal() const {
    if (ended && WIFSIGNALED(waitStatus))
        return WTERMSIG(waitStatus);
    return std::nullopt;
}

// ---- Without a terminal ----------------------------------------------------

PlainRun runWithoutTerminal(const std::string& program, const SessionOptions& options,
                            Milliseconds limit) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const ExecPlan plan = makePlan(program, options);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        setsid(); // no controlling terminal either
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execPlan(plan);
    }
    // With these copies open, neither pipe would reach end of file and the loop would run to the
    // deadline.
    close(out[1]);
    close(err[1]);
    PlainRun run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&run.standardOutput, &run.standardError};
    const auto deadline = Clock::now() + limit;
    int open = 2;
    while (open > 0 && Clock::now() < deadline) {
        if (poll(fds, 2, remainingMs(deadline)) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            // One read for each reported descriptor, as these pipes are blocking and a second read
            // could hang.
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other pipe can go on alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // A pipe still open here means the limit passed first. The kill lets waitpid return, and a
    // program cut off this way shows SIGKILL in `terminatingSignal` and no exit status.
    if (open > 0)
        kill(child, SIGKILL);
    for (pollfd& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.terminatingSignal = WTERMSIG(status);
    return run;
}

} // namespace e2e
