// The document for a reader that is not a terminal (a pipe, a file), as man
// and less give theirs: the text alone, one line per document line, LF line
// ends, no control sequences.
#pragma once

#include <string>

// The open document's text. Each character is its glyph in the locale's
// encoding, or the nearest ASCII character where the encoding has none (so
// in the C locale the whole text is ASCII).
std::string plainText();

// Opens the document and writes its text to standard output. A write that
// fails (a closed pipe, a full disk) ends it with a one-line message on
// standard error. The exit status: 0, or 1 when not all of it was written.
int printPlainText();
