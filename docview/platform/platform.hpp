// The services docview needs from the machine: the PC's text screen and
// console, keyboard, mouse driver, printer service, timer and bell.
//
// Two backends implement this header: the terminal backend (the real
// program) and the virtual backend (tests). A program links exactly one.
#pragma once

#include "platform/key.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// The screen is 80 columns wide and as tall as the terminal, from 24 rows up
// to maxScreenRows. The bound keeps every byte offset into the cell buffer
// (2 x 80 x 200 = 32000) within a signed 16-bit value, as the screen's cell
// arithmetic is, and is taller than any terminal on a 4K monitor at a
// readable font size; a taller terminal shows a 200-row screen.
constexpr int screenColumns = 80;
constexpr int minScreenRows = 24;
constexpr int pcScreenRows = 25; // the PC's screen, which the screen starts as
constexpr int maxScreenRows = 200;
constexpr int maxScreenCells = screenColumns * maxScreenRows;

// The cell of a 1-based column and row in reading order, unchecked.
constexpr int cellIndex(int col, int row) {
    return (row - 1) * screenColumns + (col - 1);
}

// The two bytes of cell `index` in a buffer of cells: the character, then
// the attribute. Every cell address is taken through these.
constexpr uint8_t* cellAt(uint8_t* cells, int index) {
    return cells + 2 * index;
}
constexpr const uint8_t* cellAt(const uint8_t* cells, int index) {
    return cells + 2 * index;
}
constexpr uint8_t* cellAt(uint8_t* cells, int col, int row) {
    return cellAt(cells, cellIndex(col, row));
}
constexpr const uint8_t* cellAt(const uint8_t* cells, int col, int row) {
    return cellAt(cells, cellIndex(col, row));
}

// ---- Start and end ---------------------------------------------------------

// Sets up the display and input. On a start-up that cannot work (no
// terminal, unknown terminal type) it prints a one-line message on
// standard error and ends the process with status 255.
void start();

// Ends the process with this status. The display shows the buffer one last
// time, the terminal is put back as it was, and what the screen shows for
// the user to keep (its non-blank rows) is printed on the normal screen.
[[noreturn]] void endProcess(int status);

// ---- Text screen -----------------------------------------------------------

// The screen as it is now. The backend owns it and keeps it current; the
// three calls below read it inline, since every cell drawn asks for it.
struct CellScreen {
    uint8_t* cells; // screenColumns x rows cells of two bytes
    int rows;
};
extern CellScreen cellScreen;

// The screen's rows now, minScreenRows to maxScreenRows (pcScreenRows until
// the terminal says otherwise), and its cells.
inline int screenRows() {
    return cellScreen.rows;
}
inline int screenCells() {
    return screenColumns * cellScreen.rows;
}

// The cell buffer: screenCells() cells of two bytes, character (code page
// 437) then attribute. Written and read directly; the display shows it
// whenever the program waits or ends. It may move when the rows change, so
// it is asked for anew after every wait.
inline uint8_t* screenBuffer() {
    return cellScreen.cells;
}

// What redraws the screen after its rows changed. Called inside a call that
// takes input or waits (a key read or test, a mouse reading, a wait for
// input, a descriptor or a time), once screenRows() has the new value and
// before the screen is shown: the rows the screens have in common keep their
// cells, new rows come in as zeros, an output region down to the last row
// still reaches it. A relayout draws and never waits; the cursor and the
// text attribute are as they were before it when the program goes on.
// Setting one returns the one it replaces, so that a screen shown over
// another can put its caller's back.
using Relayout = std::function<void()>;
Relayout setRelayout(Relayout relayout);

// A screen's relayout for as long as the screen is shown: the one before
// comes back when this goes away.
struct ScopedRelayout {
    explicit ScopedRelayout(Relayout relayout) : previous(setRelayout(std::move(relayout))) {}
    ~ScopedRelayout() { setRelayout(std::move(previous)); }
    ScopedRelayout(const ScopedRelayout&) = delete;
    ScopedRelayout& operator=(const ScopedRelayout&) = delete;
    Relayout previous;
};

// Places the text cursor on a 1-based column and row; off the screen it is
// ignored and the cursor stays where it was.
void placeCursor(int col, int row);

enum class CursorShape { hidden, normal };
void setCursorShape(CursorShape shape);

// ---- Console ---------------------------------------------------------------

// The console output region, 1-based and inclusive; clearScreen and
// consoleWrite work inside it. It starts as the whole screen.
void setOutputRegion(int left, int top, int right, int bottom);

// The console's current text attribute (starts as 0x07).
void setTextColour(int fg);
void setTextBackground(int bg);
void setTextAttribute(uint8_t attr);

// Every cell of the output region becomes a blank in the current text
// attribute; the cursor goes to the region's top-left.
void clearScreen();

// Writes text at the cursor in the current text attribute and moves the
// cursor past it, as console output does (formatted output, and the fatal
// messages written to standard output).
void consoleWrite(const char* text);

// Moves the rectangle of columns left..right, rows top..bottom (1-based,
// inclusive) so that it starts at destLeft, destTop; overlap is handled.
void moveBlock(int left, int top, int right, int bottom, int destLeft, int destTop);

// An audible signal that draws nothing.
void bell();

// Shows the whole screen anew at the next wait, whatever the display holds
// now (after output from elsewhere reached the terminal).
void repaintAll();

// Waits this long; no key is read meanwhile, so typed keys stay queued.
void waitMilliseconds(int milliseconds);

// ---- Keyboard --------------------------------------------------------------

// Reads one key press without echo, waiting until there is one. A press is
// read whole: an extended key is one read, not 0 and then its scan code.
Key readKeyPress();

// Whether a key press is waiting to be read.
bool keyWaiting();

// Blocks until new input (a key or mouse motion) arrives. Used by polling
// loops so that waiting costs no CPU.
void waitForInput();

// Blocks until the descriptor is ready for `events` (poll's POLLIN, POLLOUT)
// or a character is waiting; true when the descriptor is ready. Used while a
// print target keeps the program waiting, so that keys and signals are
// still seen.
bool waitForDescriptorOrKey(int fd, short events);

// Blocks until a character is waiting, or at most this long; true when one
// is waiting. Signals are seen meanwhile. For a print device that cannot be
// polled and is tried again at intervals.
bool waitForKey(int milliseconds);

// ---- Mouse driver ----------------------------------------------------------

// Whether a mouse driver is there at all; asking has no side effects.
bool mouseDriverInstalled();

// Resets the driver: 0 when no mouse is there, non-zero when one is.
int16_t mouseReset();

// Vertical motion since the previous read, positive for downward motion.
int16_t mouseVerticalCount();

void mouseSetSensitivity(int16_t horizontal, int16_t vertical, int16_t threshold);

// ---- Printer ---------------------------------------------------------------

// Status bits of the printer service.
constexpr uint8_t printerTimeOut = 0x01;
constexpr uint8_t printerIoError = 0x08;
constexpr uint8_t printerOutOfPaper = 0x20;

uint8_t printerStatus();
// Resets the printer; returns the status after the reset.
uint8_t printerInitialise();

// The caller's say while the printer keeps the program waiting (a device or
// pipe that takes nothing more yet, a command that has not ended): called
// each time a key is waiting, it reads one key and returns true when the
// user aborts the job. The printer service knows no keys.
using PrintAborted = bool (*)();

// Sends bytes unbuffered and untranslated to a printer device; false when
// the device did not take them all, or the job was aborted meanwhile (it has
// failed). A file or a command takes the job as text (see the service).
bool printerWrite(const uint8_t* bytes, size_t count, PrintAborted aborted);
// The user stopped the job after a line (Ctrl-X). A command's job is
// aborted: its group is ended and the job has failed. A device or file takes
// the rest of the job (the form feed) as usual.
void printerStopJob();
// Ends a print job (a spooling command gets the end of its input and is
// waited for); false when any part of the job failed.
bool printerEndJob(PrintAborted aborted);

// ---- Clock -----------------------------------------------------------------

// Calendar time in whole seconds since 1 January 1970.
long long calendarSeconds();

} // namespace platform
