// The run from start to farewell, and the two long-lived windows it makes.
#pragma once

#include "input/keys.hpp"
#include "screen/text_window.hpp"

extern TextWindow* textPane;  // the pane under the status bar, yellow on blue
extern TextWindow* statusBar; // black on grey, framed (document/layout.hpp)

// The two windows as the run builds them; tests build their own from these.
TextWindow textPaneWindow();
TextWindow statusBarWindow();

// Allocates textPane and statusBar (main's steps 2 and 3).
void createWindows();

// The closing image and its key wait; returns the key's first code.
KeyCode showExitScreen();

// The whole run; returns the exit status.
int runProgram();
