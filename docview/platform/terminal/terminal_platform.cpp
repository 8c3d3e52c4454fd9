// The platform on a terminal: the PC screen, console, keyboard, mouse
// driver, timer and bell of platform.hpp. The printer service is in its own
// library.
//
// Every wait (key read, key test, wait for input, timed wait, the end)
// first shows the cell buffer, except that a key read, key test or wait for
// input shows nothing while more input is already waiting. Waiting for the
// next key blocks in a read of the terminal, which a signal wakes; a wait
// with a deadline or for something else too blocks in poll on the terminal
// and on the signals' self-pipe. Neither costs CPU.
#include "platform/terminal/display.hpp"
#include "platform/terminal/input_decoder.hpp"
#include "platform/terminal/mouse_reports.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminal_check.hpp"
#include "platform/terminal/terminal_output.hpp"

#include "platform/console.hpp"
#include "platform/platform.hpp"
#include "platform/system/child_group.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace display = terminal::display;
namespace mouse = terminal::mouse;
namespace signals = terminal::signals;
namespace output = terminal::output;

namespace {

// A lone Esc is the Esc key when nothing follows it within this time: 25 ms,
// or what ESCDELAY says, as for curses programs.
int escapeWaitFromEnvironment() {
    constexpr int standard = 25, shortest = 10, longest = 1000;
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == 0)
        return standard;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (*end != 0 || errno != 0)
        return standard;
    return static_cast<int>(std::clamp<long>(value, shortest, longest));
}

// The keys decoded and not yet read that are enough: while this many wait,
// the terminal is not read, so that a flood of input waits in the terminal's
// own buffer and pushes back, and docview's memory stays as it is.
constexpr size_t typeAheadKeys = 256;

// How long the terminal gets to take the restore when a signal ends docview.
constexpr std::chrono::milliseconds restoreLimit{250};

using Clock = std::chrono::steady_clock;

// Room for the tallest screen, so that the cells never move.
uint8_t cells[platform::maxScreenCells * 2];

struct Session {
    console::Console console;
    platform::Relayout relayout;
    terminal::InputDecoder decoder;
    terminal::DecodedInput input;
    int escapeWaitMilliseconds = 0; // set at start
    // When the terminal's last bytes were read, kept only while they leave a
    // key unfinished, which is all the time is asked for.
    Clock::time_point lastInput;
    // The last read took all the terminal held, and nothing was shown since:
    // a look that does not wait takes it that nothing more came, so that a
    // key costs its read, its frame and the wait for the next, no more.
    // What comes meanwhile is read at that wait.
    bool terminalDrained = false;
    // The terminal's input through an open file description of our own,
    // whose reads a signal wakes; standard input where none could be opened.
    int keyboard = STDIN_FILENO;
    bool readsWake = false;
    bool open = false;
};

Session& session() {
    static Session s;
    return s;
}

[[noreturn]] void refuse(const std::string& message) {
    (void)std::fprintf(stderr, "docview: %s\n", message.c_str());
    std::exit(255);
}

// ---- Showing and handing back ----------------------------------------------

[[noreturn]] void endBySignal(int signalNumber);

bool cursorShown() {
    return session().console.cursorShape == platform::CursorShape::normal;
}

void show() {
    Session& s = session();
    display::show(cells, s.console.cursorCol, s.console.cursorRow, cursorShown());
    s.terminalDrained = false; // a frame may have waited long for the terminal
    if (display::writeFailed())
        endBySignal(SIGHUP); // the terminal has gone
    // A terminal that takes nothing holds a frame only until a signal ends
    // docview.
    if (const int ending = signals::endingNoted())
        endBySignal(ending);
}

// The screen takes the rows the terminal now has room for, and the mouse
// reports count from where it now stands; when the rows changed, what the
// program shows is laid out anew. A terminal too small
// for any screen shows a notice, and the screen waits as it is.
void followTerminalSize() {
    Session& s = session();
    s.decoder.screenLeft = display::screenLeft();
    if (display::screenRows() == 0 || display::screenRows() == platform::screenRows())
        return;
    console::resize(s.console, display::screenRows());
    s.decoder.screenRows = display::screenRows();
    console::relayout(s.console, s.relayout);
}

// The terminal as it was: mouse reports off, modes, normal screen, and no
// typed-ahead input left for the shell.
void handBack() {
    mouse::disable();
    display::close();
    tcflush(STDIN_FILENO, TCIFLUSH);
    session().open = false;
}

// A command docview started (a print job) ends with it. The terminal is
// restored even after a restore that the signal cut short, but it gets only
// a short while to take it.
[[noreturn]] void endBySignal(int signalNumber) {
    output::endWithin(restoreLimit);
    if (session().open || output::cutShort())
        handBack();
    (void)childGroup::stop();
    signals::endBy(signalNumber);
}

void handleSignals() {
    const signals::Noted noted = signals::take();
    if (noted.ending != 0)
        endBySignal(noted.ending);
    if (noted.suspend) {
        mouse::disable();
        display::close();
        signals::stopHere();
    }
    // Stopped from outside, the terminal is as the shell left it meanwhile.
    if (noted.suspend || noted.continued) {
        mouse::disable();
        session().decoder.cursorReportAwaited = display::reopen();
        mouse::resume();
        followTerminalSize();
        show();
    }
    if (noted.resize) {
        display::resized();
        followTerminalSize();
        show();
    }
}

// ---- Input -----------------------------------------------------------------

// Whether more input is already there: keys decoded and not yet read, or
// bytes the terminal holds for us.
bool inputPending() {
    if (!session().input.keys.empty())
        return true;
    if (session().terminalDrained)
        return false;
    pollfd terminalInput{session().keyboard, POLLIN, 0};
    return poll(&terminalInput, 1, 0) > 0 && (terminalInput.revents & POLLIN) != 0;
}

// While more keys are waiting, the screens in between are not painted: a
// batch of keys costs one frame, and a held key on a slow line leaves no
// queue of frames behind (what curses calls typeahead). The terminal is
// asked only when there is something to paint.
void showUnlessInputPending() {
    const Session& s = session();
    if (!display::showsAlready(cells, s.console.cursorCol, s.console.cursorRow, cursorShown()) &&
        !inputPending())
        show();
}

// Where decoded input goes: what is typed while the notice hides the screen
// is not acted on, so the user gets back the screen they left.
terminal::DecodedInput& destination() {
    if (!display::showsNotice())
        return session().input;
    static terminal::DecodedInput unseen;
    unseen = {};
    return unseen;
}

// Reads what the terminal holds; when `wait`, first waits for it, or for a
// signal.
void readTerminal(bool wait) {
    Session& s = session();
    char bytes[256];
    const ssize_t n = wait ? signals::readUnlessNoted(bytes, sizeof bytes)
                           : read(s.keyboard, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
        endBySignal(SIGHUP); // the terminal has gone
    if (n > 0) {
        terminal::DecodedInput& into = destination();
        terminal::decode(s.decoder, std::string_view(bytes, static_cast<size_t>(n)), into);
        if (into.doesMargins) {
            display::answerMargins(*into.doesMargins);
            into.doesMargins.reset();
        }
        if (into.cursorPlace) {
            display::answerCursorPlace(*into.cursorPlace);
            into.cursorPlace.reset();
        }
        if (terminal::waitingForMore(s.decoder))
            s.lastInput = Clock::now();
    }
    s.terminalDrained = n >= 0 && static_cast<size_t>(n) < sizeof bytes;
}

// How much longer an unfinished key may wait for its rest.
int escapeWaitLeft() {
    const Session& s = session();
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.lastInput);
    return std::max(0, s.escapeWaitMilliseconds - static_cast<int>(waited.count()));
}

// Takes what the terminal and the signals have, waiting at most this long
// (-1: until something comes) or, when given, until `also` is ready too.
// The terminal is read only while few keys wait to be read.
void takeInput(int timeoutMilliseconds, pollfd* also = nullptr) {
    if (signals::anyNoted()) { // noted while a write waited for the terminal
        handleSignals();
        return;
    }
    Session& s = session();
    const bool roomForMore = s.input.keys.size() < typeAheadKeys;
    const bool keyUnfinished = roomForMore && terminal::waitingForMore(s.decoder);
    // Keys already waiting are read before anything that comes after them:
    // a look that does not wait need not ask the terminal for more, nor
    // after a read that emptied it, unless a key waits for its rest.
    if (timeoutMilliseconds == 0 && also == nullptr &&
        (!s.input.keys.empty() || (s.terminalDrained && !keyUnfinished)))
        return;
    int timeout = timeoutMilliseconds;
    if (keyUnfinished)
        timeout = timeout < 0 ? escapeWaitLeft() : std::min(timeout, escapeWaitLeft());
    // Waiting only for the next key: one read, not a poll and then a read.
    if (timeout < 0 && also == nullptr && roomForMore && s.readsWake) {
        readTerminal(true);
        return;
    }
    pollfd fds[3] = {{s.keyboard, static_cast<short>(roomForMore ? POLLIN : 0), 0},
                     {signals::wakeDescriptor(), POLLIN, 0}};
    if (also != nullptr)
        fds[2] = *also;
    if (poll(fds, also != nullptr ? 3 : 2, timeout) < 0) {
        if (errno == EINTR)
            handleSignals();
        return;
    }
    if (also != nullptr)
        also->revents = fds[2].revents;
    if (fds[1].revents & POLLIN)
        handleSignals();
    if (fds[0].revents & POLLIN)
        readTerminal(false);
    else if (fds[0].revents & (POLLHUP | POLLERR))
        endBySignal(SIGHUP);
    else if (keyUnfinished && escapeWaitLeft() == 0)
        terminal::decodeTimeout(s.decoder, destination()); // a lone Esc is the Esc key
}

// Our own description of the terminal, so that making it non-blocking
// touches no other program's.
void openKeyboard() {
    Session& s = session();
    if (s.readsWake)
        return;
    const char* name = ttyname(STDIN_FILENO);
    const int fd = name != nullptr ? ::open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC) : -1;
    if (fd < 0)
        return;
    s.keyboard = fd;
    s.readsWake = true;
    signals::wakeReadsOf(fd);
}

} // namespace

namespace platform {

// ---- Start and end ---------------------------------------------------------

void start() {
    if (session().open)
        return;
    (void)std::setlocale(LC_CTYPE, "");
    terminal::keysFromControllingTerminal();
    if (const std::string reason = terminal::whyUnusable(); !reason.empty())
        refuse(reason);
    openKeyboard();
    signals::install();
    output::open();
    session().escapeWaitMilliseconds = escapeWaitFromEnvironment();
    session().decoder.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    session().decoder.cursorReportAwaited = display::open();
    followTerminalSize();
    session().open = true;
}

void endProcess(int status) {
    if (session().open) {
        show();
        handBack();
        display::printKeptRows(cells, platform::screenRows());
    }
    // A signal that came while the terminal held the last writes ends the
    // run instead.
    if (const int ending = signals::endingNoted())
        endBySignal(ending);
    std::exit(status);
}

// ---- Text screen -----------------------------------------------------------

CellScreen cellScreen{cells, pcScreenRows};

Relayout setRelayout(Relayout relayout) {
    return std::exchange(session().relayout, std::move(relayout));
}

void placeCursor(int col, int row) {
    console::placeCursor(session().console, col, row);
}

void setCursorShape(CursorShape shape) {
    session().console.cursorShape = shape;
}

// ---- Console ---------------------------------------------------------------

void setOutputRegion(int left, int top, int right, int bottom) {
    session().console.region = {left, top, right, bottom};
}

void setTextColour(int fg) {
    console::setTextColour(session().console, fg);
}

void setTextBackground(int bg) {
    console::setTextBackground(session().console, bg);
}

void setTextAttribute(uint8_t attr) {
    session().console.attribute = attr;
}

void clearScreen() {
    console::clear(session().console);
}

void consoleWrite(const char* text) {
    console::write(session().console, text);
}

void moveBlock(int left, int top, int right, int bottom, int destLeft, int destTop) {
    console::moveBlock(left, top, right, bottom, destLeft, destTop);
}

void bell() {
    display::bell();
}

void repaintAll() {
    display::repaintAll();
}

void waitMilliseconds(int milliseconds) {
    show();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return;
        // Only the signals are watched: typed keys stay queued.
        pollfd wake{signals::wakeDescriptor(), POLLIN, 0};
        if (signals::anyNoted() || poll(&wake, 1, static_cast<int>(left)) != 0)
            handleSignals();
    }
}

// ---- Keyboard --------------------------------------------------------------

Key readKeyPress() {
    std::deque<Key>& keys = session().input.keys;
    while (keys.empty()) {
        showUnlessInputPending();
        takeInput(-1);
    }
    const Key key = keys.front();
    keys.pop_front();
    return key;
}

bool keyWaiting() {
    takeInput(0); // which has just read what the terminal held
    if (session().input.keys.empty())
        show();
    return !session().input.keys.empty();
}

void waitForInput() {
    const terminal::DecodedInput& input = session().input;
    while (input.keys.empty() && input.verticalMotion == 0) {
        showUnlessInputPending();
        takeInput(-1);
    }
}

bool waitForDescriptorOrKey(int fd, short events) {
    show();
    pollfd watched{fd, events, 0};
    while (session().input.keys.empty()) {
        takeInput(-1, &watched);
        if (watched.revents != 0) // ready, or in error: the caller's next call tells
            return true;
    }
    return false;
}

bool waitForKey(int milliseconds) {
    show();
    if (session().input.keys.empty())
        takeInput(milliseconds);
    return !session().input.keys.empty();
}

// ---- Mouse driver ----------------------------------------------------------

bool mouseDriverInstalled() {
    return session().open && mouse::reported();
}

int16_t mouseReset() {
    if (!mouseDriverInstalled())
        return 0;
    mouse::enable();
    session().input.verticalMotion = 0;
    session().decoder.mouseRow = 0;
    return -1; // what the PC driver answers when a mouse is there
}

int16_t mouseVerticalCount() {
    takeInput(0);
    int& motion = session().input.verticalMotion;
    const int count = std::clamp(motion, -32768, 32767);
    motion = 0;
    return static_cast<int16_t>(count);
}

// A terminal has no pointer speed to set.
void mouseSetSensitivity(int16_t, int16_t, int16_t) {}

// ---- Clock -----------------------------------------------------------------

long long calendarSeconds() {
    return static_cast<long long>(std::time(nullptr));
}

} // namespace platform
