// The terminal as the PC's screen, drawn from our cell buffer on the
// alternate screen. Each showing sends one frame (frame.hpp), the changes
// since the last one, in one write.
#pragma once

#include "platform/terminal/input_decoder.hpp"

#include <cstdint>
#include <string_view>

namespace terminal::display {

// Takes over the terminal: keys one at a time without echo, Ctrl-C and
// Ctrl-Z still signals, Ctrl-S and Ctrl-Q plain keys, the alternate screen.
// Needs the terminal description loaded. Returns whether it asked the
// terminal where its cursor stands (see answerCursorPlace).
bool open();

// Hands the terminal back as it was before open.
void close();

// Takes it over again after close (on resuming from Ctrl-Z) and draws the
// whole screen anew at the next show; returns as open does.
bool reopen();

// Shows the cell buffer and the text cursor. On a terminal smaller than
// the screen it shows a short notice instead.
void show(const uint8_t* cells, int cursorCol, int cursorRow, bool cursorVisible);

// Whether the terminal shows these already, so that a show would send nothing.
bool showsAlready(const uint8_t* cells, int cursorCol, int cursorRow, bool cursorVisible);

// Forgets what the terminal shows: the next show clears it and draws
// everything.
void repaintAll();

// The terminal's answer to whether it does left and right margins, which
// open asks where the description has them; only the first answer counts.
void answerMargins(bool does);

// The terminal's answer to where its cursor stood before the alternate
// screen, which open and reopen ask; only the first answer counts.
void answerCursorPlace(TerminalPlace place);

// The terminal changed size: takes the new size and draws everything anew
// at the next show.
void resized();

// The rows of the screen on the terminal as it is now; 0 while the terminal
// is too small for one.
int screenRows();

// The terminal columns left of the screen.
int screenLeft();

void bell();

// Bytes to the terminal at once (mouse modes, frames); a terminal that
// takes nothing holds them only until a signal ends docview.
void writeTerminal(std::string_view bytes);

// Whether a write to the terminal has failed (it has gone, or refuses bytes).
bool writeFailed();

// Whether the terminal shows the "too small" notice instead of the screen.
bool showsNotice();

// After close: prints the rows of a screen this tall from the first to the last
// that is not blank, each without its trailing blanks, in their colours,
// so that they stay on the normal screen.
void printKeptRows(const uint8_t* cells, int rows);

} // namespace terminal::display
