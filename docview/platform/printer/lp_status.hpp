// The lp driver's view of the parallel port's status lines, in the status
// bits of the PC printer service.
#pragma once

#include <cstdint>

// lines: the status register as LPGETSTATUS reports it. An off-line printer
// counts as a time-out, as it does on the PC.
uint8_t printerStatusFromLines(int lines);
