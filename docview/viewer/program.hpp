// The run from start to farewell.
#pragma once

#include "input/keys.hpp"

// The closing image and its key wait; returns the key.
Key showExitScreen();

// The whole run; returns the exit status.
int runProgram();
