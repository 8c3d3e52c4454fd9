// The run from start to farewell, and the two long-lived windows it makes.
#pragma once

#include "input/keys.hpp"
#include "screen/text_window.hpp"

extern TextWindow* textPane;  // rows 4-25, yellow on blue
extern TextWindow* statusBar; // row 2 with its frame on rows 1 and 3

// Allocates textPane and statusBar (main's steps 2 and 3).
void createWindows();

// The closing image and its key wait; returns the key's first code.
KeyCode showExitScreen();

// The whole run; returns the exit status.
int runProgram();
