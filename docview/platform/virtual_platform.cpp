/*
 * Implements the platform in memory, driven by a script instead of a person at a terminal. Keys
 * and resizes wait in one queue and mouse counts in another; platform calls take from them, while
 * cells, counters and printed bytes record what the program did. The virtualPlatform functions
 * fill the queues, set the answers and read the records. Where input is needed and the script has
 * none left, ScriptEnded is thrown, so a run comes back to its caller instead of hanging. State
 * lives in one object and the global cell screen, and reset renews both.
 */
#include "platform/virtual_platform.hpp"

#include "platform/console.hpp"

#include <algorithm>
#include <cstring>
#include <deque>
#include <poll.h>
#include <utility>

namespace {

// A key press, or the terminal resized to this many rows.
struct ScriptEntry {
    // Left empty for a resize; takeResizes removes such entries before a key is read.
    Key key;
    int resizeRows; // 0 for a key
};

// The screen's cells are allocated at its exact size, so that
// AddressSanitizer catches any write past the last cell.
uint8_t* newCells(int rows) {
    // Two bytes a cell, the character and then the attribute. The closing parentheses set them all
    // to zero. The caller owns the array and must free it with delete[].
    return new uint8_t[static_cast<size_t>(rows) * platform::screenColumns * 2]();
}

struct State {
    console::Console console;
    platform::Relayout relayout;
    // Key presses, and the terminal's resizes among them.
    std::deque<ScriptEntry> script;
    std::deque<int16_t> mouse;
    bool mouseInstalled = false;
    int16_t mouseResetStatus = 0;
    int mouseCalls = 0;
    std::vector<virtualPlatform::Sensitivity> sensitivity;
    uint8_t printerStatus = 0x90, printerStatusAfterInit = 0x90;
    // Bytes a job may take before it fails, and below, before it stalls. A negative value means
    // never; 0 strikes before the first byte.
    long printerFailsAfter = -1;
    long printerStallsAfter = -1;
    // Counts over all writes of the current job; printerEndJob sets it back to 0.
    long printerJobBytes = 0;
    bool printerJobFailed = false;
    std::vector<uint8_t> printed;
    std::function<void()> printerHook;
    std::function<void()> waitHook;
    int printerInits = 0, printerJobs = 0, printerStops = 0;
    int bells = 0;
    int repaints = 0;
    long long elapsed = 0;
    int inputWaits = 0;
    long long seconds = 0;
};

State& state() {
    // Built on first use, so it is ready even for a call made while other globals are still being
    // initialised.
    static State s;
    return s;
}

console::Console& screen() {
    return state().console;
}

uint8_t* cellAt(int col, int row) {
    return platform::cellAt(platform::screenBuffer(), col, row);
}

// A new buffer of the exact size, so that a write past the old screen's end
// is caught as well.
void resizeScreen(int rows) {
    platform::CellScreen& current = platform::cellScreen;
    // Only rows present in both sizes are copied. From 50 rows to 25 the first 25 survive; from 25
    // to 50 the added rows stay zero. Pointers into the old cells are dead after this call.
    const size_t kept =
        static_cast<size_t>(std::min(current.rows, rows)) * platform::screenColumns * 2;
    uint8_t* cells = newCells(rows);
    std::memcpy(cells, current.cells, kept);
    delete[] current.cells;
    current.cells = cells;
    console::resize(screen(), rows);
    // Comes last, so that the program is laid out on the new buffer and size.
    console::relayout(screen(), state().relayout);
}

// The resizes the script has before its next character happen now.
void takeResizes() {
    std::deque<ScriptEntry>& script = state().script;
    while (!script.empty() && script.front().resizeRows > 0) {
        const int rows = script.front().resizeRows;
        // The entry leaves the queue before the resize, so that a relayout which itself asks for
        // input does not meet it again.
        script.pop_front();
        resizeScreen(rows);
    }
}

} // namespace

namespace platform {

void start() {}

void endProcess(int status) {
    // Unwinds to whoever runs the program instead of ending the whole process.
    throw virtualPlatform::ProcessEnded{status};
}

// Owns its array from the start, which is why reset and resizeScreen can always delete the current
// one.
CellScreen cellScreen{newCells(pcScreenRows), pcScreenRows};

Relayout setRelayout(Relayout relayout) {
    return std::exchange(state().relayout, std::move(relayout));
}

void placeCursor(int col, int row) {
    console::placeCursor(screen(), col, row);
}

void setCursorShape(CursorShape shape) {
    screen().cursorShape = shape;
}

void setOutputRegion(int left, int top, int right, int bottom) {
    screen().region = {left, top, right, bottom};
}

void setTextColour(int fg) {
    console::setTextColour(screen(), fg);
}

void setTextBackground(int bg) {
    console::setTextBackground(screen(), bg);
}

void setTextAttribute(uint8_t attr) {
    screen().attribute = attr;
}

void clearScreen() {
    console::clear(screen());
}

void consoleWrite(const char* text) {
    console::write(screen(), text);
}

void moveBlock(int left, int top, int right, int bottom, int destLeft, int destTop) {
    console::moveBlock(left, top, right, bottom, destLeft, destTop);
}

void bell() {
    ++state().bells;
}

void repaintAll() {
    ++state().repaints;
}

void waitMilliseconds(int milliseconds) {
    takeResizes();
    // Nothing sleeps. The hook runs before the time is added, so it sees the total of the earlier
    // waits only.
    if (state().waitHook)
        state().waitHook();
    state().elapsed += milliseconds;
}

Key readKeyPress() {
    // Must come before the emptiness test: a script holding only resizes has no key to give.
    takeResizes();
    State& s = state();
    if (s.script.empty())
        throw virtualPlatform::ScriptEnded{};
    const Key key = s.script.front().key;
    s.script.pop_front();
    return key;
}

bool keyWaiting() {
    takeResizes();
    return !state().script.empty();
}

void waitForInput() {
    takeResizes();
    State& s = state();
    // Counted before the test, so the wait that ends the script is included.
    ++s.inputWaits;
    if (s.script.empty() && s.mouse.empty())
        throw virtualPlatform::ScriptEnded{};
}

// Real descriptors (a print command's) are waited for, but not for ever: with
// no key in the script, a descriptor that stays unready ends the script.
bool waitForDescriptorOrKey(int fd, short events) {
    takeResizes();
    if (!state().script.empty())
        return false;
    pollfd ready{fd, events, 0};
    // Both a timeout after 5000 ms and a poll error end the script. A hang-up or error on the
    // descriptor counts as ready, because poll reports it whatever events were asked for.
    if (poll(&ready, 1, 5000) <= 0)
        throw virtualPlatform::ScriptEnded{};
    return true;
}

bool waitForKey(int milliseconds) {
    state().elapsed += milliseconds;
    return !state().script.empty();
}

bool mouseDriverInstalled() {
    return state().mouseInstalled;
}

int16_t mouseReset() {
    ++state().mouseCalls;
    return state().mouseResetStatus;
}

int16_t mouseVerticalCount() {
    State& s = state();
    ++s.mouseCalls;
    if (s.mouse.empty())
        return 0;
    const int16_t count = s.mouse.front();
    s.mouse.pop_front();
    return count;
}

void mouseSetSensitivity(int16_t horizontal, int16_t vertical, int16_t threshold) {
    ++state().mouseCalls;
    state().sensitivity.push_back({horizontal, vertical, threshold});
}

uint8_t printerStatus() {
    return state().printerStatus;
}

uint8_t printerInitialise() {
    ++state().printerInits;
    // The status that printerStatus reports is left as it was; only this answer differs.
    return state().printerStatusAfterInit;
}

bool printerWrite(const uint8_t* bytes, size_t count, PrintAborted aborted) {
    State& s = state();
    // Runs on each write, even one that is then refused because the job has already failed.
    if (s.printerHook)
        s.printerHook();
    if (s.printerJobFailed)
        return false;
    for (size_t i = 0; i < count; ++i) {
        // Tested before each byte, so the part that fits is kept. With a limit of 10, two writes
        // of 6 bytes end with the second taking 4 and returning false.
        if (s.printerFailsAfter >= 0 && s.printerJobBytes >= s.printerFailsAfter) {
            s.printerJobFailed = true;
            return false;
        }
        // A stalled printer takes nothing more: only an abort ends the wait.
        while (s.printerStallsAfter >= 0 && s.printerJobBytes >= s.printerStallsAfter) {
            // With no key left nothing could abort the job, so the script ends here. The loop
            // relies on aborted to use up keys until it says yes or the script is empty.
            if (s.script.empty())
                throw virtualPlatform::ScriptEnded{};
            if (aborted()) {
                s.printerJobFailed = true;
                return false;
            }
        }
        s.printed.push_back(bytes[i]);
        ++s.printerJobBytes;
    }
    return true;
}

void printerStopJob() {
    ++state().printerStops;
}

bool printerEndJob(PrintAborted) {
    State& s = state();
    ++s.printerJobs;
    // Taken before the flag is cleared. The limits and the printed bytes stay, so the next job
    // counts from 0 against the same limits and adds to the same bytes.
    const bool ok = !s.printerJobFailed;
    s.printerJobFailed = false;
    s.printerJobBytes = 0;
    return ok;
}

long long calendarSeconds() {
    return state().seconds;
}

} // namespace platform

namespace virtualPlatform {

void reset() {
    delete[] platform::cellScreen.cells;
    platform::cellScreen = {newCells(platform::pcScreenRows), platform::pcScreenRows};
    // Drops the script, hooks, relayout and records together. References from printerBytes and
    // sensitivityCalls stay valid, but their vectors are now empty.
    state() = State{};
}

void pushKey(ScriptKey key) {
    state().script.push_back({key.key, 0});
}

void pushKeys(std::initializer_list<ScriptKey> keys) {
    for (ScriptKey key : keys)
        pushKey(key);
}

void pushText(const std::string& text) {
    for (char c : text)
        pushKey(static_cast<uint8_t>(c));
}

void pushResize(int rows) {
    // Takes effect only when the program's input calls reach it, after the keys queued before it.
    state().script.push_back({Key{}, rows});
}

void setScreenRows(int rows) {
    // Happens at once, ahead of anything still in the script.
    resizeScreen(rows);
}

void pushMouse(int16_t verticalCount) {
    state().mouse.push_back(verticalCount);
}

size_t keysLeft() {
    // Resizes still queued are counted too.
    return state().script.size();
}

void setMouseDriver(bool installed, int16_t resetStatus) {
    state().mouseInstalled = installed;
    state().mouseResetStatus = resetStatus;
}

int mouseCalls() {
    return state().mouseCalls;
}

std::vector<Sensitivity>& sensitivityCalls() {
    return state().sensitivity;
}

void setPrinter(uint8_t status, uint8_t statusAfterInitialise) {
    state().printerStatus = status;
    state().printerStatusAfterInit = statusAfterInitialise;
}

void setPrinterFailsAfter(long bytes) {
    state().printerFailsAfter = bytes;
}

void setPrinterStallsAfter(long bytes) {
    state().printerStallsAfter = bytes;
}

void onPrinterWrite(std::function<void()> hook) {
    state().printerHook = std::move(hook);
}

void onWait(std::function<void()> hook) {
    state().waitHook = std::move(hook);
}

std::vector<uint8_t>& printerBytes() {
    // The live record, not a copy, so a caller may clear it between jobs.
    return state().printed;
}

int printerInitialiseCalls() {
    return state().printerInits;
}

int printerJobsEnded() {
    return state().printerJobs;
}

int printerJobsStopped() {
    return state().printerStops;
}

uint8_t cellChar(int col, int row) {
    return cellAt(col, row)[0];
}

uint8_t cellAttr(int col, int row) {
    return cellAt(col, row)[1];
}

std::string rowText(int row, int from, int to) {
    std::string text;
    // Both ends are included: 1 to 3 gives three characters, and from beyond to gives none. Bytes
    // are passed on unchanged, zeros too.
    for (int col = from; col <= to; ++col)
        text += static_cast<char>(cellChar(col, row));
    return text;
}

std::string screenText() {
    std::string text;
    for (int row = 1; row <= platform::screenRows(); ++row) {
        for (int col = 1; col <= platform::screenColumns; ++col) {
            const uint8_t c = cellChar(col, row);
            // Printable ASCII stays, an untouched zero cell reads as a space, and anything else
            // becomes '#': 65 gives 'A', 196 gives '#'.
            text += (c >= 32 && c < 127) ? static_cast<char>(c) : (c == 0 ? ' ' : '#');
        }
        text += '\n';
    }
    return text;
}

int cursorCol() {
    return screen().cursorCol;
}
int cursorRow() {
    return screen().cursorRow;
}
platform::CursorShape cursorShape() {
    return screen().cursorShape;
}
uint8_t textAttribute() {
    return screen().attribute;
}
int bells() {
    return state().bells;
}
int repaints() {
    return state().repaints;
}
long long elapsedMilliseconds() {
    // The sum of the times asked for, not time measured.
    return state().elapsed;
}
int waitsForInput() {
    return state().inputWaits;
}
void setCalendarSeconds(long long seconds) {
    // This clock stands still: waits add to elapsed but do not move it.
    state().seconds = seconds;
}

} // namespace virtualPlatform
