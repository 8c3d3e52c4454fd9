// The virtual backend, for tests: a scripted queue of keys and mouse motion,
// a readable cell buffer and console state, captured printer bytes, a clock
// that only counts, and counts of bells and mouse calls.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace virtualPlatform {

// Thrown by platform::endProcess.
struct ProcessEnded {
    int status;
};

// Thrown when a read or a wait for input finds the script empty, so that a
// test never hangs and can inspect the state at that point.
struct ScriptEnded {};

// Back to the start state: a screen of pcScreenRows rows, every cell 0,
// console attribute 0x07, region the whole screen, cursor normal at 1,1, no
// relayout, empty script, no mouse driver, a ready printer, all counters 0.
void reset();

// ---- Script ----------------------------------------------------------------

// A key of a script: a Key by its name, or a code page 437 code for that
// typed character ('a', 0x82).
struct ScriptKey {
    constexpr ScriptKey(Key named) : key(named) {}
    constexpr ScriptKey(int cp437) : key(typedCharacter(static_cast<uint8_t>(cp437))) {}
    Key key;
};

void pushKey(ScriptKey key);
void pushKeys(std::initializer_list<ScriptKey> keys);
// Each byte of the text as a typed character.
void pushText(const std::string& text);
// The screen takes this many rows (minScreenRows to maxScreenRows) when the
// script reaches this point: at the next wait, as a real resize arrives.
void pushResize(int rows);
// The screen has this many rows from now on; the relayout, if one is set,
// runs at once.
void setScreenRows(int rows);
// One reading of the mouse counters; each platform::mouseVerticalCount
// takes the next entry (0 when none is left).
void pushMouse(int16_t verticalCount);
// Key presses (and resizes) still unread.
size_t keysLeft();

// ---- Devices ---------------------------------------------------------------

// mouseReset returns resetStatus.
void setMouseDriver(bool installed, int16_t resetStatus);
int mouseCalls(); // every reset, count read and sensitivity call
struct Sensitivity {
    int16_t horizontal, vertical, threshold;
};
std::vector<Sensitivity>& sensitivityCalls();

void setPrinter(uint8_t status, uint8_t statusAfterInitialise);
// Writes fail from this many bytes into the job on (-1: never).
void setPrinterFailsAfter(long bytes);
// From this many bytes into the job on (-1: never) the printer takes nothing
// more until the job is aborted; with no key left to ask about, the script
// has ended.
void setPrinterStallsAfter(long bytes);
std::vector<uint8_t>& printerBytes();
int printerInitialiseCalls();
int printerJobsEnded();
// How often the user stopped a job with Ctrl-X.
int printerJobsStopped();
// Called on every printer write, before the bytes are taken, so that a test
// can look at the screen while a job is under way.
void onPrinterWrite(std::function<void()> hook);
// Called at the start of every timed wait, while a timed notice is shown.
void onWait(std::function<void()> hook);

// ---- Observations ----------------------------------------------------------

uint8_t cellChar(int col, int row); // 1-based
uint8_t cellAttr(int col, int row);
// The characters of columns from..to of a row, as bytes.
std::string rowText(int row, int from = 1, int to = platform::screenColumns);
// The whole screen as lines of text, for readable failure messages.
std::string screenText();

int cursorCol();
int cursorRow();
platform::CursorShape cursorShape();
uint8_t textAttribute();
int bells();
int repaints(); // requests to show the whole screen anew
long long elapsedMilliseconds();
int waitsForInput();
void setCalendarSeconds(long long seconds);

} // namespace virtualPlatform
