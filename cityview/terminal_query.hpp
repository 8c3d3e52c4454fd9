#pragma once

// What the terminal on a file descriptor can show.

// Its width in columns; 0 when it does not say.
int terminalColumns(int descriptor);

// The number of colours its terminfo entry (TERM) gives; 8 when it gives none.
int terminalColours(int descriptor);
