#pragma once

#include "random.hpp"

#include <cstdio>

// The whole run from banner to "Program Normal Exit", all output to out.
// Upper-cases the option words in place. Returns the exit status.
int runTervan(int argc, char* argv[], std::FILE* out, CalendarClock clock);
